# Quick start: `make run` builds and starts Sondrel, `make test` runs every test.
.PHONY: deps build run test clean

deps:
	@scripts/setup.sh

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $$(nproc)

run: build
	scripts/run-gui.sh build/app/sondrel

test: deps
	scripts/test-all.sh

clean:
	rm -rf build build-asan build-fuzz
