// Built only by the test that expects it to fail: the game's include rules must not reach a host
// backend.
#include "host/terminal/terminal_host.h"
