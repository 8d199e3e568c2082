// Window controls, file dialogs, file access and process exit in the real window.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { xdotool } from '../harness/xdotool.mjs';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { VellixApp } from '../harness/vellix-app.mjs';

let app;
before(async () => {
  app = await VellixApp.launch();
});
after(async () => app?.close({ remove: true }));

const manage = (type) =>
  app.core('Window', { cmd: 'manage', data: { label: 'main', cmd: { type } } });
const query = async (type) => (await manage(type)).ok;
const waitFor = (check, timeout = 5000) => app.browser.waitUntil(check, { timeout, interval: 100 });

test('toggleMaximize maximises a restored window and restores a maximised one', async () => {
  assert.equal(await query('isMaximized'), false);
  const before = await query('outerSize');
  await manage('toggleMaximize');
  await waitFor(async () => (await query('isMaximized')) === true);
  const maximised = await query('outerSize');
  assert.ok(maximised.width > before.width && maximised.height > before.height);
  await manage('toggleMaximize');
  await waitFor(async () => (await query('isMaximized')) === false);
  await waitFor(async () => (await query('outerSize')).width === before.width);
});

test('the window queries answer real values', async () => {
  assert.equal(await query('scaleFactor'), 1);
  assert.deepEqual(await query('innerSize'), { width: 800, height: 600 });
  const monitor = await query('primaryMonitor');
  assert.deepEqual(monitor.size, { width: 1280, height: 800 });
  const all = await query('availableMonitors');
  assert.ok(Array.isArray(all) && all.length >= 1);
  assert.ok(['light', 'dark'].includes(await query('theme')));
});

test('a save dialog answers the typed path, writeFile writes it and readTextFile reads it', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'vellix-save-'));
  const target = join(dir, 'out.vellix');
  const pending = app.core('Dialog', {
    cmd: 'saveDialog',
    options: { title: 'Export To', filters: [{ name: 'Vellix', extensions: ['vellix'] }] },
  });
  await xdotool('search', '--sync', '--name', '^Export To$', 'windowfocus', '--sync');
  await sleep(300);
  await xdotool('type', '--delay', '15', target);
  await sleep(200);
  await xdotool('key', 'Return');
  assert.deepEqual(await pending, { ok: target });

  const text = 'héllo "world"\n';
  const bytes = [...new TextEncoder().encode(text)];
  assert.deepEqual(
    await app.core('Fs', { cmd: 'writeFile', path: target, contents: bytes, options: {} }),
    { ok: null },
  );
  assert.equal(readFileSync(target, 'utf8'), text);
  assert.deepEqual(await app.core('Fs', { cmd: 'readTextFile', path: target, options: {} }), {
    ok: text,
  });
});

test('cancelling a dialog answers null; a never-picked file is refused', async () => {
  const pending = app.core('Dialog', {
    cmd: 'openDialog',
    options: { title: 'Import', multiple: false },
  });
  await xdotool('search', '--sync', '--name', '^Import$', 'windowfocus', '--sync');
  await sleep(300);
  await xdotool('key', 'Escape');
  assert.deepEqual(await pending, { ok: null });

  const other = join(mkdtempSync(join(tmpdir(), 'vellix-never-')), 'existing.txt');
  writeFileSync(other, 'untouched');
  assert.deepEqual(
    await app.core('Fs', { cmd: 'writeFile', path: other, contents: [65], options: {} }),
    {
      rejected: `path not allowed on the configured scope: ${other}`,
    },
  );
  assert.equal(readFileSync(other, 'utf8'), 'untouched');
});

test('operations outside the offered set are refused', async () => {
  const cases = [
    ['Fs', { cmd: 'readDir', path: '/tmp' }, /^fs > readDir not in the allowlist/],
    ['Process', { cmd: 'relaunch' }, /^process > relaunch not in the allowlist/],
    [
      'Window',
      { cmd: 'manage', data: { cmd: { type: 'setTitle', payload: 'x' } } },
      /^window > setTitle not in the allowlist/,
    ],
    [
      'Window',
      { cmd: 'manage', data: { label: 'nope', cmd: { type: 'minimize' } } },
      /^webview not found: invalid label or it was closed$/,
    ],
  ];
  for (const [module, message, pattern] of cases) {
    const answer = await app.core(module, message);
    assert.match(answer.rejected ?? '', pattern, JSON.stringify(message));
  }
});

test('minimize minimises the window', async () => {
  app.xWindow();
  await manage('minimize');
  await waitFor(() => {
    const state = execFileSync('xprop', ['-id', app.xWindow().id, '_NET_WM_STATE'], {
      encoding: 'utf8',
    });
    return /_NET_WM_STATE_HIDDEN/.test(state);
  });
  await manage('unminimize');
});

test('the window follows the pointer while dragged from a drag region', async () => {
  // A temporary drag region in the middle of the page, pressed and moved with the real pointer.
  await app.browser.execute(() => {
    const region = document.createElement('div');
    region.id = 'e2e-drag';
    region.setAttribute('data-vellix-drag-region', '');
    region.style.cssText =
      'position:fixed;left:300px;top:200px;width:200px;height:100px;z-index:99;background:#444';
    document.body.append(region);
  });
  const start = await query('outerPosition');
  const x = app.xWindow();
  const px = x.x + 400;
  const py = x.y + 250;
  await xdotool('mousemove', '--sync', String(px), String(py), 'mousedown', '1');
  await sleep(400);
  for (let i = 1; i <= 10; i++) {
    await xdotool('mousemove', '--sync', String(px + i * 8), String(py + i * 6));
    await sleep(30);
  }
  await xdotool('mouseup', '1');
  await waitFor(async () => {
    const now = await query('outerPosition');
    return now.x - start.x > 40 && now.y - start.y > 25;
  });
  await app.browser.execute(() => document.getElementById('e2e-drag').remove());
});

test('exit with code 1 ends the program with status 1 before any answer', async () => {
  const answer = await app.browser
    .executeAsync((done) => {
      window.__VELLIX__
        .invoke('core', { __module: 'Process', message: { cmd: 'exit', exitCode: 1 } })
        .then(
          () => done('answered'),
          () => done('rejected'),
        );
      setTimeout(() => done('no answer'), 3000);
    })
    .catch(() => 'session ended');
  assert.notEqual(answer, 'answered');
  assert.equal(await app.exitStatus(), 1);
});
