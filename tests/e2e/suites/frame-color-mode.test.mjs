// The colour mode at start-up: a stored choice wins, otherwise the system's preference.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { eventually, launch, settle, shutDown } from './frame-support.mjs';

const apps = [];
after(async () => {
  for (const app of apps) await shutDown(app);
});

async function start(settings) {
  const app = await launch({ settings });
  apps.push(app);
  return app;
}

/** The colour set in force: the root attribute, the body colour and the window-button folders. */
const look = (app) =>
  app.browser.execute(() => ({
    mode: document.documentElement.getAttribute('color-mode'),
    background: getComputedStyle(document.body).backgroundColor,
    icons: [...document.querySelectorAll('header img[alt]')]
      .filter((img) => img.alt !== 'Logo')
      .map((img) => new URL(img.src).pathname.split('/').slice(0, 3).join('/')),
    systemDark: matchMedia('(prefers-color-scheme: dark)').matches,
  }));

const LIGHT_ICONS = ['/img/light_window_btns', '/img/light_window_btns', '/img/light_window_btns'];
const DARK_ICONS = ['/img/dark_window_btns', '/img/dark_window_btns', '/img/dark_window_btns'];

test('a stored false is light mode, with the light window-button icons', async () => {
  const app = await start({ 'color-mode': false });
  const seen = await eventually(
    () => look(app),
    (l) => l.mode === 'light',
    'light mode was not shown',
  );
  assert.deepEqual(
    { ...seen, systemDark: undefined },
    { mode: 'light', background: 'rgb(255, 255, 255)', icons: LIGHT_ICONS, systemDark: undefined },
  );
});

test('a stored true is dark mode, with the dark window-button icons', async () => {
  const app = await start({ 'color-mode': true });
  await settle();
  const seen = await look(app);
  assert.deepEqual(
    { ...seen, systemDark: undefined },
    { mode: 'dark', background: 'rgb(18, 18, 18)', icons: DARK_ICONS, systemDark: undefined },
  );
});

test("with nothing stored the system's preference decides, and nothing is written", async () => {
  const app = await start();
  const seen = await eventually(
    () => look(app),
    (l) => l.mode === (l.systemDark ? 'dark' : 'light'),
    'the mode did not follow the system',
  );
  assert.deepEqual(seen.icons, seen.systemDark ? DARK_ICONS : LIGHT_ICONS);
  await settle();
  assert.equal(app.settings()?.['color-mode'], undefined);
});
