# The README's commands. Each first checks the Debian packages it needs (scripts/deps/).
MAKEFLAGS += --no-print-directory
.PHONY: run build deb test test-quick web serve

# Plays the game in this terminal; builds only the two programs.
run: build
	@./build/vorn

build:
	@scripts/ensure-deps.sh play
	@STAGE_LOG=build/build.log scripts/stage.sh "Building vorn and vorn-window" \
		scripts/build.sh default programs

# build/vorn_<version>_<arch>.deb
deb: build
	@scripts/ensure-deps.sh deb
	@STAGE_LOG=build/deb.log scripts/stage.sh "Packaging vorn" scripts/check-deb.sh package

# Every test: fuzzing, the sanitizer builds, the build without optional parts, the default
# build's suite, the web page and the package. The whole output goes to build/test.log.
test:
	@scripts/ensure-deps.sh play test deb web
	@scripts/run-tests.sh

# Only the default build and its tests.
test-quick:
	@scripts/ensure-deps.sh play test
	@QUICK=1 scripts/run-tests.sh

# The game in a web page: build/web/ holds the page and the files it loads.
web:
	@scripts/ensure-deps.sh web
	@STAGE_LOG=build/web.log scripts/stage.sh "Building the web page into build/web/" \
		scripts/build.sh web

# Serves build/web/ on 127.0.0.1, port $(PORT).
PORT ?= 8000
serve: web
	@node scripts/static-server.mjs build/web $(PORT)
