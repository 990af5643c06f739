# The two commands: `make run` starts the game, `make test` runs every test.
# Both install missing Debian packages first, then configure and build.
PRESET ?= default
BUILD  := build/$(PRESET)

.PHONY: run test deps build sanitize clean

run: build
	$(BUILD)/apps/checkers3d/checkers3d $(ARGS)

test: build
	ctest --preset $(PRESET)

deps:
	@./scripts/install-deps

build: deps
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

sanitize:
	$(MAKE) test PRESET=sanitize

clean:
	rm -rf build
