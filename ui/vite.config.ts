/// <reference types="vitest/config" />
import { defineConfig } from "vite";

// The two small shell scripts keep fixed base names in the build: the program's content
// policy lists every script of the page, and the shell looks for them by these names.
const NOMES_DOS_PEDACOS: Record<string, string> = {
  "janela.ts": "window",
  "dialogo.ts": "dist-js",
};

export default defineConfig({
  base: "./",
  esbuild: { jsx: "automatic", jsxImportSource: "preact" },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    rollupOptions: {
      output: {
        entryFileNames: "assets/index-[hash].js",
        chunkFileNames: (pedaco) => {
          const id = pedaco.facadeModuleId ?? "";
          const base = id.slice(id.lastIndexOf("/") + 1);
          return `assets/${NOMES_DOS_PEDACOS[base] ?? pedaco.name}-[hash].js`;
        },
        assetFileNames: "assets/[name]-[hash][extname]",
      },
    },
  },
  server: { fs: { allow: [".."] } },
  test: {
    include: ["tests/**/*.test.ts"],
    environment: "node",
  },
});
