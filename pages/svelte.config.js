/** @type {import('@sveltejs/vite-plugin-svelte').SvelteConfig} */
export default {
  // Every component uses runes; this also keeps the legacy runtime out of the build.
  compilerOptions: { runes: true },
};
