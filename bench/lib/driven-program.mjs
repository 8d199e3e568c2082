// A program started by WebKitWebDriver (Vellix or the bare baseline web view), with the clock
// started just before the session is asked for, and what the benchmarks read from outside: the
// process tree and its peak memory.
import { spawn } from "node:child_process";
import { createRequire } from "node:module";
import { readFileSync, readdirSync } from "node:fs";
import { connect } from "node:net";
import { setTimeout as sleep } from "node:timers/promises";
import { ensureDisplay } from "../../tests/e2e/harness/display.mjs";
import { freePort } from "../../tests/e2e/harness/free-port.mjs";

const require = createRequire(new URL("../../tests/e2e/package.json", import.meta.url));
const { remote } = await import(require.resolve("webdriverio"));

async function waitForPort(port) {
  for (let i = 0; i < 400; i++) {
    const open = await new Promise((resolve) => {
      const socket = connect(port, "127.0.0.1", () => (socket.end(), resolve(true)));
      socket.on("error", () => resolve(false));
    });
    if (open) return;
    await sleep(25);
  }
  throw new Error(`WebKitWebDriver did not listen on ${port}`);
}

/** Starts `binary` under a fresh WebKitWebDriver; `started` is the wall clock (ms) taken just
 * before the session (and so the program) was asked for. */
export async function startDriven(binary, env) {
  const display = await ensureDisplay();
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: { ...process.env, DISPLAY: display, ...env },
    stdio: "ignore",
  });
  await waitForPort(port);
  const started = Date.now();
  const browser = await remote({
    hostname: "127.0.0.1",
    port,
    path: "/",
    logLevel: "error",
    connectionRetryCount: 20,
    connectionRetryTimeout: 60000,
    capabilities: { "webkitgtk:browserOptions": { binary, args: [] } },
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
    /** Sum over the program's processes (the driven program and every descendant) of each one's
     * peak resident set (VmHWM), in MiB. */
    peakMemoryMiB() {
      const children = new Map();
      for (const entry of readdirSync("/proc")) {
        if (!/^\d+$/.test(entry)) continue;
        try {
          const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
          const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
          if (!children.has(ppid)) children.set(ppid, []);
          children.get(ppid).push(Number(entry));
        } catch {
          // ended meanwhile
        }
      }
      const tree = [];
      const visit = (pid) => (children.get(pid) ?? []).forEach((child) => (tree.push(child), visit(child)));
      visit(driver.pid);
      let kib = 0;
      for (const pid of tree) {
        try {
          const status = readFileSync(`/proc/${pid}/status`, "utf8");
          kib += Number(/VmHWM:\s+(\d+)/.exec(status)?.[1] ?? 0);
        } catch {
          // ended meanwhile
        }
      }
      return kib / 1024;
    },
    async close() {
      await browser.deleteSession().catch(() => undefined);
      driver.kill();
      await new Promise((r) => (driver.exitCode !== null ? r() : driver.once("exit", r)));
      await sleep(200);
    },
  };
}
