// The keyboard alone reaches every control of the frame, the toolbar, its menus and the dialogs,
// and the control it is on is ringed.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openCollection, view, waitFor } from './collection-helpers.mjs';

const apps = [];
afterEach(async () => {
  for (const app of apps.splice(0)) await app.close({ remove: true });
});

/**
 * The focused element: its label (or text) and whether it is ringed, by an outline or by a border
 * or inset shadow in the highlight colour (how text fields show it).
 */
const focus = (app) =>
  app.browser.execute(() => {
    const active = document.activeElement;
    const style = getComputedStyle(active);
    const probe = document.createElement('i');
    probe.style.color = 'var(--highlightColor)';
    document.body.append(probe);
    const highlight = getComputedStyle(probe).color;
    probe.remove();
    return {
      name: (active.getAttribute('aria-label') ?? active.textContent).replace(/\s+/g, ' ').trim(),
      ringed:
        (style.outlineStyle !== 'none' && style.outlineWidth !== '0px') ||
        style.borderTopColor === highlight ||
        style.boxShadow.includes(highlight),
    };
  });

/** Presses Tab until the focus is on the element named `name`, at most `limit` times. */
async function tabTo(app, name, limit = 20) {
  for (let step = 0; step < limit; step++) {
    await app.browser.keys(['Tab']);
    if ((await focus(app)).name === name) return;
  }
  assert.fail(`Tab never reached ${name}`);
}

for (const dark of [false, true]) {
  test(`menus and dialogs by keyboard alone, ringed (${dark ? 'dark' : 'light'})`, async () => {
    const app = await launch(apps, {
      'color-mode': dark,
      'collection-views-1': view({ editModeId: 2 }),
    });
    await openCollection(app);

    // The File menu: Enter opens it on its first option that can be chosen, the arrows move, and
    // Escape gives the keyboard back to the File button.
    await tabTo(app, 'File');
    assert.equal((await focus(app)).ringed, true);
    await app.browser.keys(['Enter']);
    await waitFor(app, async () => (await focus(app)).name.startsWith('Find Notes...'), 'Find');
    await app.browser.keys(['ArrowDown']);
    assert.match((await focus(app)).name, /^Quick Note/);
    assert.equal((await focus(app)).ringed, true);
    await app.browser.keys(['Escape']);
    await waitFor(app, async () => (await focus(app)).name === 'File', 'back on File');

    // A toolbar menu: Options, then Rename Collection, whose dialog keeps Tab inside it.
    await tabTo(app, 'Options');
    assert.equal((await focus(app)).ringed, true);
    await app.browser.keys(['Enter']);
    await waitFor(app, async () => (await focus(app)).name !== 'Options', 'the menu open');
    for (let step = 0; step < 5 && !(await focus(app)).name.includes('Rename Collection'); step++)
      await app.browser.keys(['ArrowDown']);
    await app.browser.keys(['Enter']);
    await waitFor(
      app,
      () => app.browser.execute(() => !!document.querySelector('[role="dialog"]')),
      'the rename dialog',
    );
    const inDialog = () =>
      app.browser.execute(() => !!document.activeElement?.closest('[role="dialog"]'));
    for (let step = 0; step < 6; step++) {
      await app.browser.keys(['Tab']);
      assert.equal(await inDialog(), true, `Tab ${step + 1} left the dialog`);
      assert.equal((await focus(app)).ringed, true, `Tab ${step + 1} shows no ring`);
    }
    await app.browser.keys(['Shift', 'Tab']);
    assert.equal(await inDialog(), true, 'Shift+Tab left the dialog');
    await app.browser.keys(['Escape']);
    await waitFor(
      app,
      () => app.browser.execute(() => !document.querySelector('[role="dialog"]')),
      'the dialog closed',
    );
  });
}
