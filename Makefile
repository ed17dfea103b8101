# The two commands of the README. Both check the Debian packages first.
.PHONY: run test build deps

deps:
	@scripts/ensure-deps.sh

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default

run: build
	@./build/vorn

test: build
	@scripts/run-tests.sh
