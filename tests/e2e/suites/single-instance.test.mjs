// One program per data folder: a second start on the same folders brings the running window to
// the front and ends at once; on other folders it runs beside the first.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { VellixApp, binary } from '../harness/vellix-app.mjs';

let app;
before(async () => {
  app = await VellixApp.launch();
});
after(async () => app?.close({ remove: true }));

/** Starts the executable itself (not under the driver) on `dataHome` and `cacheHome`. */
function startDirectly(dataHome, cacheHome) {
  const started = Date.now();
  const child = spawn(binary, [], {
    env: { ...process.env, XDG_DATA_HOME: dataHome, XDG_CACHE_HOME: cacheHome },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  const ended = new Promise((resolve) =>
    child.once('exit', (code, signal) =>
      resolve({ code, signal, seconds: (Date.now() - started) / 1000, stderr }),
    ),
  );
  return { child, ended };
}

async function waitFor(check, what, timeout = 10000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await check()) return;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

const hidden = () =>
  /_NET_WM_STATE_HIDDEN/.test(
    execFileSync('xprop', ['-id', app.xWindow().id, '_NET_WM_STATE'], { encoding: 'utf8' }),
  );

test('a second start on the same data folder raises the running window and exits 0 at once', async () => {
  app.xWindow();
  await app.core('Window', { cmd: 'manage', data: { cmd: { type: 'minimize' } } });
  await waitFor(hidden, 'the window to be minimised');

  const start = startDirectly(app.dataHome, app.cacheHome);
  // A start that opens a window of its own would run on: it is ended after a while.
  const timer = setTimeout(() => start.child.kill('SIGKILL'), 10000);
  const second = await start.ended;
  clearTimeout(timer);
  assert.deepEqual(
    { code: second.code, signal: second.signal, stderr: second.stderr },
    { code: 0, signal: null, stderr: '' },
  );
  assert.ok(second.seconds < 5, `it took ${second.seconds} s`);

  await waitFor(() => !hidden(), 'the window to be shown again');
  assert.equal(app.xWindow().mapState, 'IsViewable');
  assert.deepEqual(await app.core('App', { cmd: 'getAppVersion' }), { ok: '0.1.0' });
});

test('a start on another data folder runs beside the first', async () => {
  const home = mkdtempSync(join(tmpdir(), 'vellix-e2e-other-'));
  const dataHome = join(home, 'data');
  mkdirSync(dataHome);
  const other = startDirectly(dataHome, join(home, 'cache'));
  try {
    // The home page reads the collections at start, which creates notes.db.
    await waitFor(
      () => existsSync(join(dataHome, 'Vellix', 'notes.db')),
      "the other program's notes.db",
      20000,
    );
    assert.equal(other.child.exitCode, null, 'the other program still runs');
    assert.deepEqual(await app.core('App', { cmd: 'getAppVersion' }), { ok: '0.1.0' });
  } finally {
    other.child.kill('SIGTERM');
    assert.equal((await other.ended).code, 0);
    try {
      rmSync(home, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
    } catch {
      // the web process may still be writing its cache; the folder is in the temp dir anyway
    }
  }
});
