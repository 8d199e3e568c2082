// The settings accessors through the real bridge on a real .settings.dat: what they read from a
// fresh or prepared file and what they leave in it.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { VellixApp } from '../harness/vellix-app.mjs';

const apps = [];
after(async () => {
  for (const app of apps) await app.close({ remove: true });
});

/** Starts the program, on a settings file holding `settings` when given, once the hooks are up. */
async function launch(settings) {
  const app = new VellixApp();
  apps.push(app);
  if (settings) app.writeSettings(settings);
  await app.start();
  await app.browser.waitUntil(() => app.browser.execute(() => !!window.__vellixTestHooks), {
    timeout: 20000,
    timeoutMsg: 'the page did not expose its test hooks',
  });
  return app;
}

/** Runs settings accessor `name` in the page; resolves {ok} or {rejected}. */
function accessor(app, name, ...args) {
  return app.browser.executeAsync(
    (name, args, done) => {
      Promise.resolve()
        .then(() => window.__vellixTestHooks.settings[name](...args))
        .then(
          (ok) => done({ ok: ok ?? null }),
          (error) => done({ rejected: error instanceof Error ? error.message : String(error) }),
        );
    },
    name,
    args,
  );
}

async function waitForFile(app, check, what) {
  for (let i = 0; i < 100; i++) {
    const file = app.settings();
    if (file && check(file)) return file;
    await sleep(50);
  }
  assert.fail(`the settings file never ${what}: ${JSON.stringify(app.settings())}`);
}

test('a fresh settings file: built-in themes on first read, stored; no user themes; nothing else set', async () => {
  const app = await launch();
  assert.equal(app.settings(), null);
  for (const name of ['getColorMode', 'getPageWidth', 'getDefaultCollection', 'getUserThemes']) {
    assert.deepEqual(await accessor(app, name), { ok: null }, name);
  }
  assert.deepEqual(await accessor(app, 'getCollectionView', 1), { ok: null });

  const { ok: themes } = await accessor(app, 'getThemeList');
  assert.deepEqual(
    themes.map((theme) => [theme.id, theme.name, theme.system]),
    [
      [1, 'Bulleted', true],
      [2, 'Ordered List', true],
      [3, 'Bubbly', true],
    ],
  );
  const file = await waitForFile(app, (f) => 'theme-list' in f, 'received the theme list');
  assert.deepEqual(file['theme-list'], themes);
  assert.deepEqual(await accessor(app, 'getUserThemes'), { ok: null });
});

test('writes set and save: the file holds each value as written', async () => {
  const app = await launch();
  const view = {
    id: 4,
    name: 'Trip',
    editModeId: 2,
    viewCategoryId: 3,
    viewModeId: 7,
    themeId: 21,
  };
  const mine = { id: 21, system: false, name: 'Mine', maxIndents: 6 };

  assert.deepEqual(await accessor(app, 'setColorMode', false), { ok: null });
  assert.deepEqual(await accessor(app, 'setPageWidth', 960), { ok: null });
  await accessor(app, 'setCollectionView', view);
  await accessor(app, 'setThemeList', [mine]);

  assert.deepEqual(app.settings(), {
    'color-mode': false,
    'page-width': 960,
    'collection-views-4': view,
    'theme-list': [mine],
  });
  assert.deepEqual(await accessor(app, 'getCollectionView', 4), { ok: view });
  assert.deepEqual(await accessor(app, 'getUserThemes'), { ok: [mine] });
});

test('a prepared file: an empty theme list stays empty, false colour mode reads as false', async () => {
  const view = { id: 5, name: 'Work', editModeId: 3, viewCategoryId: 1, viewModeId: 2, themeId: 2 };
  const app = await launch({
    'theme-list': [],
    'color-mode': false,
    'page-width': 640,
    'default-collection': 3,
    'collection-views-5': view,
  });

  assert.deepEqual(await accessor(app, 'getThemeList'), { ok: [] });
  assert.deepEqual(await accessor(app, 'getUserThemes'), { ok: null });
  assert.deepEqual(await accessor(app, 'getColorMode'), { ok: false });
  assert.deepEqual(await accessor(app, 'getPageWidth'), { ok: 640 });
  assert.deepEqual(await accessor(app, 'getDefaultCollection'), { ok: 3 });
  assert.deepEqual(await accessor(app, 'getCollectionView', 5), { ok: view });

  // Nothing was written in the background: the host's copy still holds the empty list.
  await sleep(300);
  const stored = await app.invoke('plugin:store|get', { path: '.settings.dat', key: 'theme-list' });
  assert.deepEqual(stored, { ok: [] });
  assert.deepEqual(app.settings()['theme-list'], []);
});
