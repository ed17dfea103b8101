# The two commands of the README. Both check the Debian packages first.
.PHONY: run test test-quick build deps web serve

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

# The game in a web page: build/web/ holds the page and the files it loads.
web: deps
	@cmake --preset web >/dev/null
	@cmake --build --preset web

# Serves build/web/ on 127.0.0.1, port $(PORT).
PORT ?= 8000
serve: web
	@node scripts/static-server.mjs build/web $(PORT)
