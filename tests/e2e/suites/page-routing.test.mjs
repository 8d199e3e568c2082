// The page router inside the one document, and the host's fallbacks that let it start anywhere.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { VellixApp } from '../harness/vellix-app.mjs';

let app;
before(async () => {
  app = await VellixApp.launch();
});
after(async () => app?.close({ remove: true }));

const shown = () =>
  app.browser.execute(() => ({
    path: location.pathname,
    page: document.querySelector('[data-page]')?.getAttribute('data-page'),
    text: document.querySelector('[data-page]')?.textContent?.replace(/\s+/g, ' ').trim(),
  }));

test('each path shows its page without loading a new document', async () => {
  await app.browser.execute(() => {
    window.__sameDocument = true;
  });
  for (const [path, page] of [
    ['/quicknote', 'quicknote'],
    ['/settings', 'settings'],
    ['/themeeditor', 'themeeditor'],
    ['/', 'home'],
  ]) {
    await app.browser.execute((p) => {
      history.pushState({}, '', p);
      dispatchEvent(new PopStateEvent('popstate'));
    }, path);
    await app.browser.waitUntil(async () => (await shown()).page === page, { timeout: 5000 });
  }
  // The collection page shows the collection handed to it.
  await app.browser.execute(() =>
    window.__vellixTestHooks.state.openCollection({ id: 1, name: 'Vellix' }),
  );
  await app.browser.waitUntil(async () => (await shown()).page === 'collection', { timeout: 5000 });
  assert.equal(await app.browser.execute(() => window.__sameDocument), true);
});

test('an unknown path shows the error page with 404 and Not Found', async () => {
  await app.browser.url('vellix://localhost/nowhere');
  await app.waitForPage();
  const page = await shown();
  assert.equal(page.page, 'error');
  assert.match(page.text, /404/);
  assert.match(page.text, /Not Found/);
});

test('a reload on /collection is served the shell and its router takes the path', async () => {
  await app.browser.execute(() =>
    window.__vellixTestHooks.state.openCollection({ id: 1, name: 'Vellix' }),
  );
  await app.browser.waitUntil(async () => (await shown()).page === 'collection', { timeout: 5000 });
  await app.browser.refresh();
  await app.waitForPage();
  // The shell came back (not the error page); a collection page with no collection handed to it
  // after the reload returns home in place of itself.
  const page = await shown();
  assert.notEqual(page.page, 'error');
  assert.deepEqual([page.path, page.page], ['/', 'home']);
});

test('assets are served from the executable with their content types', async () => {
  const types = await app.browser.executeAsync(async (done) => {
    const out = {};
    for (const path of [
      '/',
      '/logo.png',
      '/_app/version.json?x=1#y',
      '/img/light_window_btns/mdi_close.svg',
      '/missing.js',
    ]) {
      const r = await fetch(path);
      out[path] = [r.status, r.headers.get('content-type')];
    }
    done(out);
  });
  assert.deepEqual(types, {
    '/': [200, 'text/html'],
    '/logo.png': [200, 'image/png'],
    '/_app/version.json?x=1#y': [200, 'application/json'],
    '/img/light_window_btns/mdi_close.svg': [200, 'image/svg+xml'],
    '/missing.js': [200, 'text/html'],
  });
});
