// One running Vellix under WebKitWebDriver, with fresh per-user folders, and what a test needs
// to look at it from outside: the stored files, the exit status, window geometry.
import { spawn, execFileSync } from 'node:child_process';
import {
  mkdtempSync,
  mkdirSync,
  existsSync,
  readFileSync,
  readdirSync,
  readlinkSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { remote } from 'webdriverio';
import { ensureDisplay } from './display.mjs';
import { freePort } from './free-port.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../../..');
export const binary = resolve(process.env.VELLIX_BINARY ?? join(repo, 'build', 'vellix'));

/** Runs in the page: repaints a one-pixel mark behind the title bar's corner until stopped. */
function startRepainting() {
  const mark = document.createElement('div');
  mark.id = '__vellixRepaintedMark';
  mark.style.cssText =
    'position:fixed;left:0;top:0;width:1px;height:1px;z-index:-1;pointer-events:none';
  document.documentElement.append(mark);
  let shade = 0;
  const timer = setInterval(() => {
    shade = 1 - shade;
    mark.style.backgroundColor = shade ? 'red' : 'blue';
  }, 50);
  mark.dataset.timer = String(timer);
}

/** Runs in the page: takes the repainted mark away. */
function stopRepainting() {
  const mark = document.getElementById('__vellixRepaintedMark');
  if (!mark) return;
  clearInterval(Number(mark.dataset.timer));
  mark.remove();
}

export class VellixApp {
  /**
   * @param {{home?: string, args?: string[]}} options a home folder to reuse (to test a
   *   restart), and the program's command line arguments
   */
  static async launch(options = {}) {
    const app = new VellixApp(options.home);
    await app.start(options.args);
    return app;
  }

  constructor(home) {
    this.home = home ?? mkdtempSync(join(tmpdir(), 'vellix-e2e-'));
    this.dataHome = join(this.home, 'data');
    this.cacheHome = join(this.home, 'cache');
    this.appDir = join(this.dataHome, 'Vellix');
    this.exitFile = join(this.home, `exit-status-${Date.now()}`);
    mkdirSync(this.dataHome, { recursive: true });
    mkdirSync(this.cacheHome, { recursive: true });
  }

  async start(args = []) {
    const display = await ensureDisplay();
    this.port = await freePort();
    this.driverLog = [];
    this.driver = spawn('WebKitWebDriver', [`--port=${this.port}`], {
      env: {
        ...process.env,
        DISPLAY: display,
        XDG_DATA_HOME: this.dataHome,
        XDG_CACHE_HOME: this.cacheHome,
        VELLIX_AUTOMATION: '1',
        VELLIX_BINARY: binary,
        VELLIX_EXIT_FILE: this.exitFile,
      },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    this.driver.stdout.on('data', (d) => this.driverLog.push(String(d)));
    this.driver.stderr.on('data', (d) => this.driverLog.push(String(d)));
    this.browser = await remote({
      hostname: '127.0.0.1',
      port: this.port,
      path: '/',
      logLevel: 'error',
      connectionRetryCount: 20,
      connectionRetryTimeout: 30000,
      capabilities: {
        'webkitgtk:browserOptions': { binary: join(here, 'exit-recorder.sh'), args },
      },
    });
    await this.waitForPage();
    return this;
  }

  /** Waits until the page shell has started its router. */
  async waitForPage() {
    await this.browser.waitUntil(
      async () =>
        this.browser.execute(
          () => document.readyState === 'complete' && !!document.querySelector('[data-page]'),
        ),
      { timeout: 20000, timeoutMsg: 'the page did not start' },
    );
  }

  /** Calls the host through the page's bridge; resolves {ok} or {rejected}. (A result member
   * named "error" would be taken for a driver error by WebdriverIO.) */
  async invoke(cmd, args = {}) {
    return this.browser.executeAsync(
      (cmd, args, done) => {
        window.__VELLIX__.invoke(cmd, args).then(
          (ok) => done({ ok }),
          (rejected) => done({ rejected }),
        );
      },
      cmd,
      args,
    );
  }

  async core(module, message) {
    return this.invoke('core', { __module: module, message });
  }

  /** Runs SQL on notes.db with the sqlite3 client; rows as objects. */
  sql(query) {
    const out = execFileSync('sqlite3', ['-json', join(this.appDir, 'notes.db'), query], {
      encoding: 'utf8',
    });
    return out.trim() ? JSON.parse(out) : [];
  }

  settingsPath() {
    return join(this.appDir, '.settings.dat');
  }

  /** The settings file as parsed JSON, or null when it does not exist. */
  settings() {
    return existsSync(this.settingsPath())
      ? JSON.parse(readFileSync(this.settingsPath(), 'utf8'))
      : null;
  }

  writeSettings(object) {
    mkdirSync(this.appDir, { recursive: true });
    writeFileSync(this.settingsPath(), JSON.stringify(object));
  }

  /** The process id of this app's program: the one started with this app's exit file. */
  programPid() {
    const marker = `VELLIX_EXIT_FILE=${this.exitFile}`;
    for (const entry of readdirSync('/proc')) {
      if (!/^\d+$/.test(entry)) continue;
      try {
        if (readlinkSync(`/proc/${entry}/exe`) !== binary) continue;
        if (readFileSync(`/proc/${entry}/environ`, 'latin1').split('\0').includes(marker))
          return Number(entry);
      } catch {
        // the process ended or is not ours to read
      }
    }
    throw new Error("the program's process was not found");
  }

  /** Waits for the program to end and gives its exit status. */
  async exitStatus(timeout = 15000) {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      if (existsSync(this.exitFile)) return Number(readFileSync(this.exitFile, 'utf8').trim());
      await sleep(50);
    }
    throw new Error('the program did not end');
  }

  /** The X window of the program: geometry and whether the window manager decorates it. */
  xWindow() {
    // Found once while it is shown; a minimised window is no longer "visible" to a search.
    this.windowId ??= execFileSync(
      'xdotool',
      ['search', '--sync', '--onlyvisible', '--name', '^Vellix$'],
      {
        encoding: 'utf8',
        env: { ...process.env },
        timeout: 20000,
      },
    )
      .trim()
      .split('\n')[0];
    const id = this.windowId;
    const info = execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' });
    const num = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(info)[1]);
    return {
      id,
      x: num('Absolute upper-left X'),
      y: num('Absolute upper-left Y'),
      width: num('Width'),
      height: num('Height'),
      mapState: /Map State:\s+(\w+)/.exec(info)[1],
    };
  }

  /**
   * Sets the X window's size (the page gets what the window's frame leaves of it) and waits until
   * the page has taken a new size; gives the page's [innerWidth, innerHeight].
   */
  async resize(width, height) {
    const pageSize = () => this.browser.execute(() => [innerWidth, innerHeight]);
    const before = await pageSize();
    execFileSync(
      'xdotool',
      ['windowsize', '--sync', this.xWindow().id, String(width), String(height)],
      {
        timeout: 20000,
      },
    );
    let size = before;
    for (let tries = 0; tries < 100 && size.join() === before.join(); tries++) {
      await sleep(50);
      size = await pageSize();
    }
    return size;
  }

  /**
   * Saves a screenshot of the window. Where the web view does not composite (a machine without a
   * GPU), the driver's screenshot waits for the page's next paint, which a page at rest never
   * makes; until it is taken, a mark under the title bar is repainted every 50 ms (covered by the
   * title bar, so the picture does not change).
   */
  async screenshot(path) {
    mkdirSync(dirname(path), { recursive: true });
    await this.browser.execute(startRepainting);
    try {
      await this.browser.saveScreenshot(path);
    } finally {
      await this.browser.execute(stopRepainting).catch(() => undefined);
    }
  }

  /** Whether the program has ended. */
  ended() {
    return existsSync(this.exitFile);
  }

  /**
   * Ends the program the way a desktop session does, with SIGTERM, and waits until it has
   * ended; nothing when it already has. Ending the session alone leaves it running, and a
   * running program keeps its data folder to itself.
   */
  async end() {
    if (this.ended()) return;
    try {
      process.kill(this.programPid(), 'SIGTERM');
    } catch {
      // it is ending or was never started
    }
    await this.exitStatus().catch(() => undefined);
  }

  /** Ends the program, the session and the driver; the folders stay for a restart unless
   * `remove`. */
  async close({ remove = false } = {}) {
    if (this.exitFile && this.driver) await this.end();
    try {
      await this.browser?.deleteSession();
    } catch {
      // the program has ended
    }
    this.driver?.kill();
    await new Promise((r) => (this.driver.exitCode !== null ? r() : this.driver.once('exit', r)));
    if (remove) {
      try {
        rmSync(this.home, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
      } catch {
        // the web process may still be writing its cache; the folder is in the temp dir anyway
      }
    }
  }
}
