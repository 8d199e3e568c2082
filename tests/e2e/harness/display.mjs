// A display for the windows under test: the session's own when DISPLAY is set, otherwise one
// Xvfb with a window manager (openbox: maximise, minimise, focus and moving need one) started on
// a free display number for the whole test run.
import { spawn, execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { setTimeout as sleep } from "node:timers/promises";

let started = null;

async function waitForWindowManager() {
  for (let i = 0; i < 100; i++) {
    try {
      const out = execFileSync("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"], { encoding: "utf8" });
      if (/window id/.test(out)) return;
    } catch {
      // not up yet
    }
    await sleep(50);
  }
}

export async function ensureDisplay() {
  if (process.env.DISPLAY) return process.env.DISPLAY;
  if (started) return started.display;
  for (let n = 90; n < 140; n++) {
    if (existsSync(`/tmp/.X11-unix/X${n}`) || existsSync(`/tmp/.X${n}-lock`)) continue;
    const child = spawn("Xvfb", [`:${n}`, "-screen", "0", "1280x800x24", "-nolisten", "tcp"], {
      stdio: "ignore",
      detached: false,
    });
    for (let i = 0; i < 100 && child.exitCode === null; i++) {
      if (existsSync(`/tmp/.X11-unix/X${n}`)) {
        started = { display: `:${n}`, child };
        process.env.DISPLAY = started.display;
        const wm = spawn("openbox", ["--sm-disable"], { stdio: "ignore", env: { ...process.env } });
        process.on("exit", () => {
          wm.kill();
          child.kill();
        });
        await waitForWindowManager();
        return started.display;
      }
      await sleep(50);
    }
    child.kill();
  }
  throw new Error("could not start Xvfb");
}
