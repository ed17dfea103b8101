# The two commands of the README. Both check the Debian packages first.
.PHONY: run test test-quick build deps

deps:
	@scripts/ensure-deps.sh

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default

run: build
	@./build/vorn

# Fuzzing, the sanitizer builds and the default build's tests.
test: deps
	@scripts/run-tests.sh

# Only the default build's tests.
test-quick: deps
	@QUICK=1 scripts/run-tests.sh
