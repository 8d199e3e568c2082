// A display for the windows under test: the session's own when DISPLAY is set, otherwise one
// Xvfb with a window manager (openbox: maximise, minimise, focus and moving need one) for the
// whole test run. Xvfb picks a free display number itself (-displayfd), so test runs started at
// the same moment never share a display.
import { spawn, execFileSync } from 'node:child_process';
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

// A busy machine (a build or a benchmark beside the tests) has kept openbox from taking the
// display for over 10 s; the wait goes up to 30 s.
async function waitForWindowManager() {
  for (let i = 0; i < 600; i++) {
    try {
      const out = execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], {
        encoding: 'utf8',
      });
      if (/window id/.test(out)) return;
    } catch {
      // not up yet
    }
    await sleep(50);
  }
  throw new Error('the window manager did not start');
}

export async function ensureDisplay() {
  if (process.env.DISPLAY) return process.env.DISPLAY;
  if (started) return started.display;
  const { child, display } = await startXvfb();
  process.env.DISPLAY = display;
  const wm = spawn('openbox', ['--sm-disable'], { stdio: 'ignore', env: { ...process.env } });
  // Neither server keeps the test process alive; both go when it exits.
  child.stdio[3].destroy();
  child.unref();
  wm.unref();
  process.on('exit', () => {
    wm.kill();
    child.kill();
  });
  started = { display, child };
  await waitForWindowManager();
  return display;
}
