// The settings page: colour mode, page width and the way to the theme editor; a visit that
// changes nothing writes nothing.
import { test, after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, statSync } from 'node:fs';
import { Key } from 'webdriverio';
import {
  click,
  clickText,
  currentPath,
  eventually,
  exists,
  goTo,
  launch,
  settle,
  shutDown,
  storeValue,
  textOf,
  typeKeys,
} from './frame-support.mjs';

const SLIDER = '#pageWidth';
const MENU = '[data-page="settings"] .selectorMenu';

const slider = () =>
  app.browser.execute(() => {
    const input = document.getElementById('pageWidth');
    return {
      value: Number(input.value),
      text: input.nextElementSibling.textContent.replace(/\s+/g, ' ').trim(),
    };
  });

const storedWidth = () => app.settings()?.['page-width'];

async function focusSlider() {
  await app.browser.execute((s) => document.querySelector(s).focus(), SLIDER);
}

let app;

describe('on a fresh settings file', () => {
  before(async () => {
    app = await launch({ settings: { 'color-mode': true } });
    await goTo(app, '/settings');
  });
  after(() => shutDown(app));

  test('shows the page, the mode in force and 800px "(default)"', async () => {
    assert.equal(await textOf(app, '[data-page="settings"] h1'), 'Settings');
    assert.equal(await textOf(app, 'header .title'), 'Settings');
    assert.equal(await textOf(app, '[data-page="settings"] .selector'), 'Dark Mode');
    await eventually(
      slider,
      (s) => s.text === '800px (default)',
      'the default width was not shown',
    );
    assert.deepEqual(await slider(), { value: 800, text: '800px (default)' });
    assert.deepEqual(
      await app.browser.execute((s) => {
        const input = document.querySelector(s);
        return [input.type, input.min, input.max, input.step];
      }, SLIDER),
      ['range', '400', '1600', '1'],
    );
  });

  test('one step up shows 801px without "(default)" and stores it', async () => {
    await focusSlider();
    await typeKeys(app, [Key.ArrowRight]);
    await eventually(slider, (s) => s.text === '801px', '801px was not shown');
    await eventually(storedWidth, (w) => w === 801, '801 was not stored');
  });

  test('the slider stops at 400 and at 1600, and the last value is stored', async () => {
    await focusSlider();
    await typeKeys(app, [Key.Home, Key.ArrowLeft]);
    await eventually(
      slider,
      (s) => s.value === 400 && s.text === '400px',
      '400 was not the lower bound',
    );
    await eventually(storedWidth, (w) => w === 400, '400 was not stored');
    await typeKeys(app, [Key.End, Key.ArrowRight]);
    await eventually(
      slider,
      (s) => s.value === 1600 && s.text === '1600px',
      '1600 was not the upper bound',
    );
    await eventually(storedWidth, (w) => w === 1600, '1600 was not stored');
  });

  test('a drag stores the value where it ends', async () => {
    // From the thumb at 1600 (the right end) to beyond the left end, staying inside the window.
    const input = await app.browser.$(SLIDER);
    const { x, width } = await input
      .getLocation()
      .then(async (at) => ({ ...at, ...(await input.getSize()) }));
    await app.browser
      .action('pointer')
      .move({ x: Math.round(x + width - 4), y: Math.round((await input.getLocation()).y + 8) })
      .down()
      .move({
        x: Math.max(1, Math.round(x - 40)),
        y: Math.round((await input.getLocation()).y + 8),
        duration: 200,
      })
      .up()
      .perform();
    await eventually(slider, (s) => s.value === 400, 'the drag did not reach the lower end');
    await eventually(storedWidth, (w) => w === 400, 'the dragged value was not stored');
  });

  test('the stored width is shown on the next visit', async () => {
    await goTo(app, '/');
    await goTo(app, '/settings');
    await eventually(slider, (s) => s.value === 400, 'the stored width was not shown');
  });

  test('"Open Theme Editor" opens the editor on theme 1', async () => {
    await clickText(app, '[data-page="settings"] button', 'Open Theme Editor');
    await eventually(
      () => currentPath(app),
      (p) => p === '/themeeditor',
      'the theme editor did not open',
    );
    assert.equal(await storeValue(app, 'themeToEdit'), 1);
  });
});

describe('the colour mode', () => {
  let home;
  before(async () => {
    app = await launch({ settings: { 'color-mode': true } });
    home = app.home;
    await goTo(app, '/settings');
  });
  after(() => shutDown(app));

  test('the menu offers the modes and closes on a click outside without pressing anything', async () => {
    await click(app, '[data-page="settings"] .selector');
    assert.deepEqual(
      await app.browser.execute(
        (m) => [...document.querySelectorAll(`${m} button`)].map((b) => b.textContent.trim()),
        MENU,
      ),
      ['Dark Mode', 'Light Mode', 'System'],
    );
    assert.equal(
      await app.browser.execute(() =>
        document.querySelector('[data-page="settings"] .selector').classList.contains('open'),
      ),
      true,
    );
    await clickText(app, '[data-page="settings"] button', 'Open Theme Editor');
    await eventually(
      () => exists(app, MENU),
      (open) => !open,
      'the menu stayed open',
    );
    await settle();
    assert.equal(await currentPath(app), '/settings');
  });

  test('"Light Mode" switches the window at once, is stored and survives a restart', async () => {
    await click(app, '[data-page="settings"] .selector');
    await clickText(app, `${MENU} button`, 'Light Mode');
    await eventually(
      () => app.browser.execute(() => document.documentElement.getAttribute('color-mode')),
      (mode) => mode === 'light',
      'the window did not turn light',
    );
    assert.equal(await textOf(app, '[data-page="settings"] .selector'), 'Light Mode');
    assert.equal(await exists(app, MENU), false);
    assert.match(
      await app.browser.execute(
        () => document.getElementById('titlebar-close').querySelector('img').src,
      ),
      /\/img\/light_window_btns\/mdi_close\.svg$/,
    );
    await eventually(
      () => app.settings()?.['color-mode'],
      (v) => v === false,
      'false was not stored',
    );

    await shutDown(app, { remove: false });
    app = await launch({ home });
    await eventually(
      () => app.browser.execute(() => document.documentElement.getAttribute('color-mode')),
      (mode) => mode === 'light',
      'light mode did not survive the restart',
    );
    await goTo(app, '/settings');
    assert.equal(await textOf(app, '[data-page="settings"] .selector'), 'Light Mode');
  });

  test('"System" removes the stored choice and the window follows the system at once, also after a restart', async () => {
    const mode = () =>
      app.browser.execute(() => document.documentElement.getAttribute('color-mode'));
    const systemMode = await app.browser.execute(() =>
      matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light',
    );
    // The other mode first, so that following the system is a change to see.
    const other = systemMode === 'dark' ? 'Light Mode' : 'Dark Mode';
    await click(app, '[data-page="settings"] .selector');
    await clickText(app, `${MENU} button`, other);
    await eventually(
      () => app.settings()?.['color-mode'],
      (v) => v === (other === 'Dark Mode'),
      'the other mode was not stored',
    );
    assert.notEqual(await mode(), systemMode);

    await click(app, '[data-page="settings"] .selector');
    await clickText(app, `${MENU} button`, 'System');
    await eventually(mode, (m) => m === systemMode, 'the window did not follow the system');
    assert.equal(await textOf(app, '[data-page="settings"] .selector'), 'System');
    await eventually(
      () => app.settings(),
      (file) => file !== null && !('color-mode' in file),
      'the choice was not removed',
    );

    await shutDown(app, { remove: false });
    app = await launch({ home });
    await eventually(mode, (m) => m === systemMode, 'the system mode did not survive the restart');
    await goTo(app, '/settings');
    await eventually(
      () => textOf(app, '[data-page="settings"] .selector'),
      (text) => text === 'System',
      '"System" was not shown after the restart',
    );
  });

  test('choosing the mode already in force stores it too', async () => {
    app.writeSettings({});
    await click(app, '[data-page="settings"] .selector');
    await clickText(app, `${MENU} button`, 'Light Mode');
    await eventually(
      () => app.settings()?.['color-mode'],
      (v) => v === false,
      'the choice was not stored',
    );
  });
});

describe('a visit that touches nothing', () => {
  before(async () => {
    app = await launch({
      settings: { 'page-width': 1000, 'color-mode': false, 'default-collection': 1 },
    });
  });
  after(() => shutDown(app));

  test('shows the stored values and leaves the settings file as it was', async () => {
    await settle(1000);
    const path = app.settingsPath();
    const before = { text: readFileSync(path, 'utf8'), modified: statSync(path).mtimeMs };
    await goTo(app, '/settings');
    await eventually(
      slider,
      (s) => s.value === 1000 && s.text === '1000px',
      'the stored width was not shown',
    );
    assert.equal(await textOf(app, '[data-page="settings"] .selector'), 'Light Mode');
    await goTo(app, '/');
    await settle(1000);
    assert.deepEqual(
      { text: readFileSync(path, 'utf8'), modified: statSync(path).mtimeMs },
      before,
    );
  });
});
