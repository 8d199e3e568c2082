import { mount } from 'svelte';
import App from './App.svelte';
import { startRouter } from './shared/router/router';

const target = document.getElementById('app');
if (!target) throw new Error('the page shell has no #app element');

startRouter();
mount(App, { target });

// End-to-end tests call the data and settings operations directly. The host allows automation
// only under test, so an ordinary run never exposes them.
if (navigator.webdriver) {
  void Promise.all([
    import('./shared/data'),
    import('./shared/state/settings'),
    import('./shared/state'),
  ]).then(([data, settings, state]) => {
    window.__vellixTestHooks = { data, settings, state };
  });
}
