# The two commands: `make run` starts the game, `make test` runs every test.
# Both install missing Debian packages first, then configure and build.
# `make web` builds the game for browsers into build/web/; `make web-serve` serves it locally.
PRESET ?= default
BUILD  := build/$(PRESET)
WEB_PORT ?= 8080

.PHONY: run test deps build sanitize clean web web-serve

run: build
	$(BUILD)/apps/checkers3d/checkers3d $(ARGS)

# The browser tests load build/web, so the web build is made first.
test: build web
	ctest --preset $(PRESET)

deps:
	@./scripts/install-deps

build: deps
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

web: deps
	@test -f build/web-build/build.ninja || cmake --preset web
	cmake --build --preset web

# http://127.0.0.1:$(WEB_PORT)/ (loopback only); Ctrl-C stops it.
web-serve: web
	node tests/web/serve.mjs --root build/web --port $(WEB_PORT)

sanitize:
	$(MAKE) test PRESET=sanitize

clean:
	rm -rf build
