// A display for the windows under test: the session's own when DISPLAY is set, otherwise one
// Xvfb with a window manager (openbox: maximise, minimise, focus and moving need one) for the
// whole test run. Xvfb picks a free display number itself (-displayfd), so test runs started at
// the same moment never share a display.
import { spawn, execFileSync } from 'node:child_process';
import { closeSync, mkdtempSync, openSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

let started = null;

function startXvfb() {
  return new Promise((resolve, reject) => {
    const child = spawn(
      'Xvfb',
      ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'],
      {
        stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
      },
    );
    let text = '';
    child.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve({ child, display: `:${text.trim()}` });
    });
    child.once('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
    child.once('error', reject);
  });
}

function windowManagerIsUp() {
  try {
    const out = execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], {
      encoding: 'utf8',
    });
    return /window id/.test(out);
  } catch {
    return false;
  }
}

/** Starts openbox and waits until it has taken the display, or until it ends or `timeout` ms pass. */
async function tryWindowManager(logFile, timeout) {
  const log = openSync(logFile, 'w');
  const wm = spawn('openbox', ['--sm-disable'], { stdio: ['ignore', 'ignore', log] });
  closeSync(log);
  wm.unref();
  let ended = null;
  wm.once('exit', (code, signal) => (ended = signal ?? `exit code ${code}`));
  wm.once('error', (error) => (ended = error.message));
  const end = Date.now() + timeout;
  while (Date.now() < end && ended === null) {
    if (windowManagerIsUp()) return { wm };
    await sleep(50);
  }
  if (ended === null) wm.kill('SIGKILL');
  return {
    failure: `${ended ?? `not up after ${timeout / 1000} s`}: ${readFileSync(logFile, 'utf8').trim()}`,
  };
}

// A busy machine (a build or a benchmark beside the tests) has kept openbox from taking the
// display for over 10 s, and once in a CI run it never took it at all: each try waits up to
// 20 s, and a window manager that ended or hangs is started again.
async function startWindowManager() {
  const folder = mkdtempSync(join(tmpdir(), 'vellix-e2e-wm-'));
  const failures = [];
  try {
    for (let attempt = 1; attempt <= 3; attempt++) {
      const { wm, failure } = await tryWindowManager(join(folder, `openbox-${attempt}.log`), 20000);
      if (wm) return wm;
      failures.push(`try ${attempt}: ${failure}`);
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  throw new Error(`the window manager did not start (${failures.join('; ')})`);
}

export async function ensureDisplay() {
  if (process.env.DISPLAY) return process.env.DISPLAY;
  if (started) return started.display;
  const { child, display } = await startXvfb();
  process.env.DISPLAY = display;
  // Neither server keeps the test process alive; both go when it exits.
  child.stdio[3].destroy();
  child.unref();
  let wm = null;
  process.on('exit', () => {
    wm?.kill();
    child.kill();
  });
  started = { display, child };
  wm = await startWindowManager();
  return display;
}
