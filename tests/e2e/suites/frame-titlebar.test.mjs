// The title bar: its parts, the File menu, the keyboard shortcuts, the window buttons and the
// error page below it.
import { test, after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import { Key } from 'webdriverio';
import { colourDistance, cssRgb, readPixels } from '../harness/screen-pixels.mjs';
import { chooseFromMenu } from './collection-helpers.mjs';
import {
  click,
  clickText,
  currentPath,
  eventually,
  exists,
  goTo,
  hasFocus,
  launch,
  settle,
  shutDown,
  textOf,
  textsOf,
  waitForPage,
  waitForText,
} from './frame-support.mjs';

let app;
before(async () => {
  app = await launch();
});
after(() => shutDown(app));

const manage = async (type) =>
  (await app.core('Window', { cmd: 'manage', data: { label: 'main', cmd: { type } } })).ok;

const dialogs = () =>
  app.browser.execute(() =>
    [...document.querySelectorAll('[role="dialog"]')].map((d) => d.getAttribute('aria-label')),
  );

/** Closes every open dialog with one click outside them (on the page, below the bar). */
async function closeDialogs() {
  await app.browser.execute(() => document.querySelector('main').click());
  await eventually(dialogs, (d) => d.length === 0, 'a dialog stayed open');
}

describe('the bar', () => {
  test('shows the logo link, File, the back arrow, the page title and the window buttons', async () => {
    await goTo(app, '/');
    const bar = await app.browser.execute(() => {
      const header = document.querySelector('header');
      const button = (id) => {
        const b = document.getElementById(id);
        const img = b?.querySelector('img');
        return b && img
          ? { inBar: header.contains(b), alt: img.alt, src: new URL(img.src).pathname }
          : null;
      };
      const logo = header.querySelector('button.logo img');
      const back = [...header.querySelectorAll('button')].find((b) => b.textContent.trim() === '←');
      const title = [...header.querySelectorAll('span')].find((s) => s.textContent === 'Home');
      return {
        dragRegion: header.hasAttribute('data-vellix-drag-region'),
        logo: { alt: logo?.alt, src: logo && new URL(logo.src).pathname },
        file: [...header.querySelectorAll('button')].some((b) => b.textContent.trim() === 'File'),
        backTooltip: back?.title,
        titleStyle: title && getComputedStyle(title).fontStyle,
        mode: document.documentElement.getAttribute('color-mode'),
        buttons: ['titlebar-minimize', 'titlebar-maximize', 'titlebar-close'].map(button),
      };
    });
    const set = bar.mode === 'dark' ? 'dark_window_btns' : 'light_window_btns';
    assert.deepEqual(bar, {
      dragRegion: true,
      logo: { alt: 'Logo', src: '/logo.png' },
      file: true,
      backTooltip: 'Alt+←',
      titleStyle: 'italic',
      mode: bar.mode,
      buttons: [
        { inBar: true, alt: 'minimize', src: `/img/${set}/mdi_window-minimize.svg` },
        { inBar: true, alt: 'maximize', src: `/img/${set}/mdi_window-maximize.svg` },
        { inBar: true, alt: 'close', src: `/img/${set}/mdi_close.svg` },
      ],
    });
  });

  test('the title follows the page, the back arrow returns and the logo leads home', async () => {
    await goTo(app, '/');
    await goTo(app, '/settings');
    await waitForText(app, 'header .title', 'Settings');
    await click(app, 'button.back');
    await waitForPage(app, 'home');
    await waitForText(app, 'header .title', 'Home');
    await goTo(app, '/quicknote');
    await waitForText(app, 'header .title', 'Quick Note');
    await click(app, 'button.logo');
    await waitForPage(app, 'home');
  });

  test('the icon font is served from the program and draws its glyphs', async () => {
    await goTo(app, '/');
    const font = await app.browser.executeAsync((done) => {
      document.fonts.ready.then(() =>
        done({
          loaded: document.fonts.check('16px "bootstrap-icons"'),
          family: getComputedStyle(document.querySelector('.bi'), '::before').fontFamily,
        }),
      );
    });
    assert.equal(font.loaded, true);
    assert.match(font.family, /bootstrap-icons/);
  });

  test('an italic title is drawn whole, the lean of its last letter included', async () => {
    await goTo(app, '/');
    for (const word of ['Journal', 'Wolf', 'Quick Note']) {
      // An unclipped copy of the title, drawn in the bar's empty left part at the same fraction of
      // a pixel: the ink the title must show, letter for letter.
      const drawn = await app.browser.executeAsync((word, done) => {
        window.__vellixTestHooks.state.pageTitle.set(word);
        requestAnimationFrame(() => {
          const title = document.querySelector('header .title');
          document.getElementById('title-copy')?.remove();
          const copy = title.cloneNode(true);
          copy.id = 'title-copy';
          const textLeft = (element) => {
            const range = document.createRange();
            range.selectNodeContents(element);
            return range.getBoundingClientRect().left;
          };
          const box = title.getBoundingClientRect();
          copy.style.cssText = `position:fixed;left:${150 + (textLeft(title) % 1)}px;top:${box.top}px;padding:0;overflow:visible`;
          document.querySelector('header').append(copy);
          const measure = (element) => {
            const { left, right, top, bottom } = element.getBoundingClientRect();
            return { left, right, top, bottom, textLeft: textLeft(element) };
          };
          requestAnimationFrame(() =>
            requestAnimationFrame(() =>
              done({
                title: measure(title),
                copy: measure(copy),
                fits: title.scrollWidth <= title.clientWidth,
                background: getComputedStyle(document.querySelector('header')).backgroundColor,
              }),
            ),
          );
        });
      }, word);
      const file = `/tmp/vellix-title-${word.replace(' ', '-')}.png`;
      await app.screenshot(file);
      const pixels = readPixels(file);
      const background = cssRgb(drawn.background);
      // The first and last columns with ink, counted from the pixel the text starts in.
      const ink = ({ left, right, top, bottom, textLeft }) => {
        const columns = [];
        for (let x = Math.floor(left) - 6; x < Math.ceil(right) + 6; x++) {
          for (let y = Math.ceil(top); y < Math.floor(bottom); y++) {
            if (colourDistance(pixels.at(x, y), background) > 24) {
              columns.push(x - Math.floor(textLeft));
              break;
            }
          }
        }
        return [columns[0], columns.at(-1)];
      };
      assert.equal(drawn.fits, true, `${word}: the text is wider than its box`);
      // At least the copy's ink on either side (a faint edge pixel may come out one way or the other).
      const [title, copy] = [ink(drawn.title), ink(drawn.copy)];
      assert.ok(
        title[0] <= copy[0] && title[1] >= copy[1],
        `${word}: ink ${title} where the copy has ${copy}`,
      );
    }
    await app.browser.execute(() => document.getElementById('title-copy')?.remove());
  });
});

describe('the history keys', () => {
  test('Alt+Left goes back and Alt+Right forward on every page, a focused text field included', async () => {
    await goTo(app, '/');
    await goTo(app, '/settings');
    await goTo(app, '/quicknote');
    await eventually(
      () => hasFocus(app, '[contenteditable]'),
      Boolean,
      'the quick note box did not take the focus',
    );
    // The quick note box always holds the focus; the keys still walk the history from it.
    await app.browser.keys([Key.Alt, Key.ArrowLeft]);
    await eventually(
      () => currentPath(app),
      (p) => p === '/settings',
      'Alt+Left in the quick note box did not go back',
    );
    await app.browser.keys([Key.Alt, Key.ArrowRight]);
    await eventually(
      () => currentPath(app),
      (p) => p === '/quicknote',
      'Alt+Right did not go forward',
    );

    await app.browser.execute(() => document.activeElement.blur());
    for (const [key, path] of [
      [Key.ArrowLeft, '/settings'],
      [Key.ArrowLeft, '/'],
      [Key.ArrowRight, '/settings'],
      [Key.ArrowRight, '/quicknote'],
    ]) {
      await app.browser.keys([Key.Alt, key]);
      await eventually(
        () => currentPath(app),
        (p) => p === path,
        `Alt+${key === Key.ArrowLeft ? 'Left' : 'Right'} did not show ${path}`,
      );
      await app.browser.execute(() => document.activeElement?.blur());
    }
    // Without Alt, or with more than Alt, the arrows walk nothing.
    await app.browser.keys([Key.ArrowLeft]);
    await app.browser.keys([Key.Alt, Key.Shift, Key.ArrowLeft]);
    await settle();
    assert.equal(await currentPath(app), '/quicknote');
  });
});

describe('the File menu', () => {
  test('lists its options with their shortcut texts, Undo and Redo greyed out with nothing to take', async () => {
    await goTo(app, '/');
    await click(app, 'button.fileButton');
    const options = await app.browser.execute(() =>
      [...document.querySelectorAll('[role="menuitem"]')].map((o) =>
        [...o.querySelectorAll('span')].map((s) => s.textContent),
      ),
    );
    assert.deepEqual(options, [
      ['Undo', 'Ctrl+Z'],
      ['Redo', 'Ctrl+Y'],
      ['Find Notes...', 'Ctrl+K'],
      ['Quick Note', 'Ctrl+N'],
      ['New Collection'],
      ['Import', 'Ctrl+I'],
      ['Export As...', 'Ctrl+E'],
      ['Settings', 'Ctrl+,'],
      ['Keyboard Shortcuts', 'F1'],
      ['Exit'],
    ]);
    assert.deepEqual(
      await app.browser.execute(() =>
        [...document.querySelectorAll('[role="menuitem"]')].slice(0, 3).map((o) => o.disabled),
      ),
      [true, true, false],
    );
    await click(app, 'button.fileButton');
    await eventually(
      () => exists(app, '[role="menu"]'),
      (shown) => !shown,
      'a second click on File left the menu open',
    );
  });

  test('F1 and Keyboard Shortcuts show every group of keys; Escape closes the sheet', async () => {
    // Pairs, not an object: the driver's answer need not keep an object's key order.
    const sheetRows = () =>
      app.browser.execute(() =>
        [...document.querySelectorAll('[role="dialog"] section')].map((section) => [
          section.getAttribute('aria-label'),
          [...section.querySelectorAll('tr')].map((row) => [
            [...row.querySelectorAll('kbd')].map((key) => key.textContent).join(' or '),
            row.querySelector('.does').textContent,
          ]),
        ]),
      );
    await goTo(app, '/');
    await app.browser.keys(['F1']);
    const groups = Object.fromEntries(
      await eventually(sheetRows, (rows) => rows.length > 0, 'F1 showed no sheet'),
    );
    assert.deepEqual(Object.keys(groups), [
      'Everywhere',
      'Home and collection pages',
      "A collection's notes",
      'In a note (Free-Edit)',
      "On a note's holder (after Escape)",
      'Find notes',
      'Menus',
    ]);
    const rowOf = (group, does) => groups[group].find(([, text]) => text === does)?.[0];
    assert.equal(rowOf('Everywhere', 'This list of keys'), 'F1');
    assert.equal(rowOf('Everywhere', 'Redo'), 'Ctrl+Y or Ctrl+Shift+Z');
    assert.equal(rowOf('In a note (Free-Edit)', 'Indent the note'), 'Tab or Ctrl+→');
    assert.equal(rowOf('In a note (Free-Edit)', 'Move the note with its branch up'), 'Alt+Shift+↑');
    assert.equal(rowOf("On a note's holder (after Escape)", 'Go into the note'), 'Enter');
    await app.browser.keys(['Escape']);
    await eventually(
      () => exists(app, '[role="dialog"]'),
      (shown) => !shown,
      'Escape left the sheet open',
    );
    await click(app, 'button.fileButton');
    await clickText(app, '[role="menuitem"] span:first-child', 'Keyboard Shortcuts');
    await eventually(
      () => app.browser.execute(() => document.querySelector('[role="dialog"] h2')?.textContent),
      (title) => title === 'Keyboard Shortcuts',
      'the File menu showed no sheet',
    );
    await closeDialogs();
  });

  test('a click on a window button while the menu is open only closes the menu', async () => {
    await goTo(app, '/');
    assert.equal(await manage('isMaximized'), false);
    await click(app, 'button.fileButton');
    await click(app, '#titlebar-maximize');
    await eventually(
      () => exists(app, '[role="menu"]'),
      (shown) => !shown,
      'the menu stayed open',
    );
    await settle();
    assert.equal(await manage('isMaximized'), false);
    assert.equal(await manage('isVisible'), true);
  });

  test('a click elsewhere on the page closes the menu and presses nothing', async () => {
    await goTo(app, '/');
    await click(app, 'button.fileButton');
    await click(app, 'button.quickNote');
    await eventually(
      () => exists(app, '[role="menu"]'),
      (shown) => !shown,
      'the menu stayed open',
    );
    await settle();
    assert.equal(await currentPath(app), '/');
  });

  test('Quick Note and Settings show their pages', async () => {
    await goTo(app, '/');
    for (const [option, page] of [
      ['Quick Note', 'quicknote'],
      ['Settings', 'settings'],
    ]) {
      await click(app, 'button.fileButton');
      await clickText(app, '[role="menuitem"] span:first-child', option);
      await waitForPage(app, page);
      assert.equal(await exists(app, '[role="menu"]'), false);
    }
  });

  test('Import, Export As... and New Collection show their dialogs', async () => {
    await goTo(app, '/');
    const choose = async (option) => {
      await click(app, 'button.fileButton');
      await clickText(app, '[role="menuitem"] span:first-child', option);
    };
    for (const [option, label] of [
      ['Export As...', 'Export As...'],
      ['Import', 'Import'],
      ['New Collection', 'Create Collection:'],
    ]) {
      await choose(option);
      await eventually(dialogs, (d) => d.join() === label, `${option} did not show ${label}`);
      assert.equal(await exists(app, '[role="menu"]'), false, 'the menu stayed open');
      await closeDialogs();
    }
  });

  test('a click on File while a dialog is shown only closes the dialog', async () => {
    await goTo(app, '/');
    await app.browser.keys([Key.Ctrl, 'e']);
    await eventually(dialogs, (d) => d.length === 1, 'Export was not shown');
    await click(app, 'button.fileButton');
    await eventually(dialogs, (d) => d.length === 0, 'the dialog stayed open');
    await settle();
    assert.equal(await exists(app, '[role="menu"]'), false);
  });
});

describe('the keyboard shortcuts', () => {
  test('Ctrl+N shows the quick-note page and Ctrl+, the settings page', async () => {
    await goTo(app, '/');
    await app.browser.keys([Key.Ctrl, 'n']);
    await waitForPage(app, 'quicknote');
    await app.browser.keys([Key.Ctrl, ',']);
    await waitForPage(app, 'settings');
  });

  test('Ctrl+I and Ctrl+E show their dialogs, also with Shift held', async () => {
    await goTo(app, '/settings');
    for (const [keys, label] of [
      [[Key.Ctrl, 'i'], 'Import'],
      [[Key.Ctrl, 'e'], 'Export As...'],
      [[Key.Ctrl, Key.Shift, 'e'], 'Export As...'],
      [[Key.Ctrl, Key.Shift, 'i'], 'Import'],
    ]) {
      await app.browser.keys(keys);
      await eventually(
        dialogs,
        (d) => d.join() === label,
        `${keys.join('+')} did not show ${label}`,
      );
      await closeDialogs();
    }
  });

  test('a shortcut closes no other dialog', async () => {
    await goTo(app, '/');
    await app.browser.keys([Key.Ctrl, 'i']);
    await app.browser.keys([Key.Ctrl, 'e']);
    await eventually(dialogs, (d) => d.length === 2, 'both dialogs were not shown');
    await closeDialogs();
  });

  test('keys without Ctrl are no shortcuts', async () => {
    await goTo(app, '/');
    await app.browser.keys(['e', 'n', ',']);
    await settle();
    assert.deepEqual(await dialogs(), []);
    assert.equal(await currentPath(app), '/');
  });
});

describe('the dialog frames', () => {
  test('close on their close button and on a click outside', async () => {
    await goTo(app, '/');
    await app.browser.keys([Key.Ctrl, 'e']);
    await eventually(dialogs, (d) => d.length === 1, 'Export was not shown');
    assert.equal(await textOf(app, '[role="dialog"] h2'), 'Export As...');
    await click(app, '[role="dialog"] button[aria-label="Close"]');
    await eventually(dialogs, (d) => d.length === 0, 'the close button did not close it');

    await app.browser.keys([Key.Ctrl, 'i']);
    await eventually(dialogs, (d) => d.length === 1, 'Import was not shown');
    await click(app, 'button.quickNote');
    await eventually(dialogs, (d) => d.length === 0, 'a click outside did not close it');
    await settle();
    assert.equal(await currentPath(app), '/', 'the closing click also pressed the link');
  });
});

describe('the dialog frames on whole pixels', () => {
  const dialogBox = () =>
    app.browser.execute(() => {
      const box = document.querySelector('[role="dialog"]')?.getBoundingClientRect();
      return box ? { left: box.left, top: box.top } : null;
    });

  // Every dialog of the program, each opened as a user does and closed with Escape.
  const openers = {
    'Export As...': async () => app.browser.keys([Key.Ctrl, 'e']),
    Import: async () => app.browser.keys([Key.Ctrl, 'i']),
    'Create Collection:': async () => {
      await click(app, 'button.fileButton');
      await clickText(app, '[role="menuitem"] span:first-child', 'New Collection');
    },
    'Rename Collection:': async () => chooseFromMenu(app, 'Options', 'Rename Collection'),
    'Are you sure you want to delete collection "Vellix"?': async () =>
      chooseFromMenu(app, 'Options', 'Delete Collection'),
    'Create Positional': async () => chooseFromMenu(app, 'View', 'Create New'),
  };

  test("every dialog's box stands on whole pixels at odd and even window sizes", async () => {
    await goTo(app, '/');
    await app.browser.execute(() =>
      window.__vellixTestHooks.state.openCollection({ id: 1, name: 'Vellix' }),
    );
    await waitForPage(app, 'collection');
    const seen = [];
    try {
      for (const [width, height] of [
        [801, 601],
        [800, 600],
        [757, 534],
        [1024, 767],
      ]) {
        seen.push(await app.resize(width, height));
        for (const [label, open] of Object.entries(openers)) {
          await open();
          await eventually(dialogs, (d) => d.join() === label, `${label} was not shown`);
          const box = await dialogBox();
          assert.ok(
            Number.isInteger(box.left) && Number.isInteger(box.top),
            `${label} at ${seen.at(-1).join(' x ')}: ${JSON.stringify(box)}`,
          );
          await app.browser.execute(() => document.querySelector('[role="dialog"]').focus());
          await app.browser.keys([Key.Escape]);
          await eventually(dialogs, (d) => d.length === 0, `${label} did not close`);
        }
      }
    } finally {
      await app.resize(800, 600);
    }
    // The sizes tried gave the page odd and even widths and heights.
    for (const axis of [0, 1]) {
      assert.deepEqual(
        new Set(seen.map((size) => size[axis] % 2)),
        new Set([0, 1]),
        JSON.stringify(seen),
      );
    }
  });
});

test('a path that names no page shows 404 and Not Found below the title bar', async () => {
  await app.browser.url('vellix://localhost/nowhere');
  await waitForPage(app, 'error');
  const shown = await app.browser.execute(() => {
    const header = document.querySelector('header');
    const error = document.querySelector('[data-page="error"]');
    return {
      heading: error.querySelector('h1').textContent,
      message: error.querySelector('p').textContent,
      below: header.getBoundingClientRect().bottom <= error.getBoundingClientRect().top,
    };
  });
  assert.deepEqual(shown, { heading: '404', message: 'Not Found', below: true });
  assert.deepEqual(await textsOf(app, 'header .title'), ['Not Found']);
});
