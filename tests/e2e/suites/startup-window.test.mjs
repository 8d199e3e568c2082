// The program starts, shows its one frameless window with the home page, and ends with status 0
// when the window closes.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { VellixApp } from '../harness/vellix-app.mjs';

let app;
before(async () => {
  app = await VellixApp.launch();
});
after(async () => app?.close({ remove: true }));

test('the window is 800 × 600, undecorated and shows the home page on the own origin', async () => {
  const page = await app.browser.execute(() => ({
    origin: location.origin,
    path: location.pathname,
    width: window.innerWidth,
    height: window.innerHeight,
    page: document.querySelector('[data-page]')?.getAttribute('data-page'),
    metadata: window.__VELLIX_METADATA__,
  }));
  assert.equal(page.origin, 'vellix://localhost');
  assert.equal(page.path, '/');
  assert.equal(page.page, 'home');
  assert.deepEqual([page.width, page.height], [800, 600]);
  assert.deepEqual(page.metadata, {
    __windows: [{ label: 'main' }],
    __currentWindow: { label: 'main' },
  });

  const x = app.xWindow();
  assert.equal(x.mapState, 'IsViewable');
  // No system title bar: the X window is the content area (plus, at most, the frame's own
  // resize border), never a title bar's height taller.
  assert.ok(x.height - 600 < 20, `window height ${x.height} includes a title bar`);
});

test('the host reports the window as undecorated, resizable and visible', async () => {
  for (const [type, expected] of [
    ['isDecorated', false],
    ['isResizable', true],
    ['isVisible', true],
  ]) {
    const answer = await app.core('Window', {
      cmd: 'manage',
      data: { label: 'main', cmd: { type } },
    });
    assert.deepEqual(answer, { ok: expected }, type);
  }
});

test('closing the window ends the program with status 0', async () => {
  app
    .invoke('core', {
      __module: 'Window',
      message: { cmd: 'manage', data: { label: 'main', cmd: { type: 'close' } } },
    })
    .catch(() => {});
  assert.equal(await app.exitStatus(), 0);
});
