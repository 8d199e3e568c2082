/// <reference types="vitest/config" />
import { fileURLToPath } from 'node:url';
import { resolve } from 'node:path';
import { defineConfig, type Plugin } from 'vite';
import { svelte } from '@sveltejs/vite-plugin-svelte';
import { PurgeCSS } from 'purgecss';

const root = fileURLToPath(new URL('.', import.meta.url));

// One value per build: written to the version record and compiled into the scripts, so a page
// that fails to load can tell whether it belongs to an older build.
const buildVersion = String(Date.now());

function versionRecord(version: string): Plugin {
  return {
    name: 'vellix-version-record',
    apply: 'build',
    generateBundle() {
      this.emitFile({
        type: 'asset',
        fileName: '_app/version.json',
        source: JSON.stringify({ version }),
      });
    },
  };
}

// The icon font's style sheet has a rule for each of its 2,000 icons, and the pages show about
// forty: every style pass matched all 2,000 rules, and the first style sheet was 86 KiB instead of
// 12. The build keeps the rules of the icons the pages name (in their markup or in their scripts'
// strings).
function usedIconsOnly(): Plugin {
  return {
    name: 'vellix-used-icons-only',
    apply: 'build',
    enforce: 'pre',
    async transform(css, id) {
      if (!id.split('?')[0]!.endsWith('/bootstrap-icons/font/bootstrap-icons.css')) return null;
      const [purged] = await new PurgeCSS().purge({
        content: [`${root}**/*.{svelte,ts,html}`],
        skippedContentGlobs: ['**/node_modules/**', '**/*.test.ts', '**/dist/**'],
        css: [{ raw: css }],
      });
      return { code: purged?.css ?? css, map: null };
    },
  };
}

export default defineConfig({
  root,
  base: '/',
  publicDir: 'static',
  plugins: [svelte(), usedIconsOnly(), versionRecord(buildVersion)],
  // Component tests mount into jsdom, so they need Svelte's browser build, not its server one.
  resolve: process.env.VITEST ? { conditions: ['browser'] } : undefined,
  define: {
    __VELLIX_BUILD_VERSION__: JSON.stringify(buildVersion),
  },
  build: {
    // The host build asks for the output in its own tree; a plain `npm run build` stays local.
    outDir: process.env.VELLIX_PAGES_OUT ? resolve(process.env.VELLIX_PAGES_OUT) : 'dist',
    emptyOutDir: true,
    assetsDir: '_app/immutable',
    modulePreload: { polyfill: false },
  },
  test: {
    include: ['**/*.test.ts'],
    exclude: ['node_modules/**', 'dist/**'],
    environment: 'jsdom',
  },
});
