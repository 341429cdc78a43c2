# The two set-up commands of the README: `make run` and `make test`.
# Both install what is missing first (scripts/dependencias.sh).
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps ui build test run bench clean

all: build

deps:
	./scripts/dependencias.sh

ui: deps
	@if [ -f ui/package.json ]; then cd ui && npm run build; fi

build: ui
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 900
	@if [ -f ui/package.json ]; then cd ui && npm test; fi

run: build
	@if [ -x $(BUILD)/apps/app/pelorin ]; then $(BUILD)/apps/app/pelorin; \
	else echo "A janela do programa ainda não existe nesta versão; só os testes rodam."; fi

bench: build
	./bench/rodar.sh

clean:
	rm -rf $(BUILD)
