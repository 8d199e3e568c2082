// A program started by WebKitWebDriver (Vellix or the bare baseline web view), with the clock
// started just before the session is asked for, and what the benchmarks read from outside: the
// process tree and its peak memory.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { readFileSync, readlinkSync } from 'node:fs';
import { connect } from 'node:net';
import { setTimeout as sleep } from 'node:timers/promises';
import { ensureDisplay } from '../../tests/e2e/harness/display.mjs';
import { freePort } from '../../tests/e2e/harness/free-port.mjs';
import { childProcesses } from '../../tests/e2e/harness/processes.mjs';

const require = createRequire(new URL('../../tests/e2e/package.json', import.meta.url));
const { remote } = await import(require.resolve('webdriverio'));

async function waitForPort(port) {
  for (let i = 0; i < 400; i++) {
    const open = await new Promise((resolve) => {
      const socket = connect(port, '127.0.0.1', () => (socket.end(), resolve(true)));
      socket.on('error', () => resolve(false));
    });
    if (open) return;
    await sleep(25);
  }
  throw new Error(`WebKitWebDriver did not listen on ${port}`);
}

/** Every process below `root`. */
function descendants(root) {
  const tree = [];
  const visit = (pid) => childProcesses(pid).forEach((child) => (tree.push(child), visit(child)));
  visit(root);
  return tree;
}

/** The executable of a process, or null once it has ended. */
function exeOf(pid) {
  try {
    return readlinkSync(`/proc/${pid}/exe`);
  } catch {
    return null;
  }
}

// Programs still running when the benchmark ends (a measurement failed) end with it instead of
// being left behind with their drivers.
const running = new Set();
process.on('exit', () => running.forEach((end) => end()));

/** Starts `binary` under a fresh WebKitWebDriver; `started` is the wall clock (ms) taken just
 * before the session (and so the program) was asked for. */
export async function startDriven(binary, env) {
  const display = await ensureDisplay();
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: { ...process.env, DISPLAY: display, ...env },
    stdio: 'ignore',
  });
  await waitForPort(port);
  const programs = () => childProcesses(driver.pid).filter((pid) => exeOf(pid) === binary);
  const endNow = () => {
    for (const pid of programs()) process.kill(pid, 'SIGTERM');
    driver.kill();
  };
  running.add(endNow);
  const started = Date.now();
  const browser = await remote({
    hostname: '127.0.0.1',
    port,
    path: '/',
    logLevel: 'error',
    connectionRetryCount: 20,
    connectionRetryTimeout: 60000,
    capabilities: { 'webkitgtk:browserOptions': { binary, args: [] } },
  });
  return {
    browser,
    started,
    /** Polls `condition` in the page until it holds, then waits for the next frame to be drawn;
     * gives the milliseconds since `started`. */
    async timeUntil(condition) {
      for (;;) {
        if (await browser.execute(condition).catch(() => false)) break;
        await sleep(5);
      }
      await browser.executeAsync((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      return Date.now() - started;
    },
    /** Each of the program's processes (the driven program and every descendant) by name, with
     * its peak resident set (VmHWM) in MiB; processes of one name are summed. */
    peakMemoryByProcess() {
      const byName = {};
      for (const pid of descendants(driver.pid)) {
        try {
          const status = readFileSync(`/proc/${pid}/status`, 'utf8');
          const name = /Name:\s+(\S+)/.exec(status)?.[1] ?? 'unknown';
          const kib = Number(/VmHWM:\s+(\d+)/.exec(status)?.[1] ?? 0);
          byName[name] = (byName[name] ?? 0) + kib / 1024;
        } catch {
          // ended meanwhile
        }
      }
      return byName;
    },
    /** Ends the program (the session's end leaves it running, and a running Vellix keeps its
     * data folder to itself), then the session and the driver. */
    async close() {
      running.delete(endNow);
      const ending = programs();
      for (const pid of ending) process.kill(pid, 'SIGTERM');
      while (ending.some((pid) => exeOf(pid) === binary)) await sleep(50);
      await browser.deleteSession().catch(() => undefined);
      driver.kill();
      await new Promise((r) => (driver.exitCode !== null ? r() : driver.once('exit', r)));
      await sleep(200);
    },
  };
}
