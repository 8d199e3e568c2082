#!/usr/bin/env node
// Crash safety: over many rounds, starts Vellix on the same folders, has the page fire a burst of
// note inserts and settings saves without waiting, and kills the program with SIGKILL part-way.
// After each kill: notes.db passes PRAGMA integrity_check, every insert the page saw answered
// before the kill is stored, and .settings.dat is one valid JSON object holding either the
// previous round's values or ones saved in this round.
//
//   VELLIX_BINARY=build/vellix node tests/crash/crash-safety.mjs [rounds=100]
import { readFileSync, rmSync, existsSync } from "node:fs";
import { setTimeout as sleep } from "node:timers/promises";
import { VellixApp } from "../e2e/harness/vellix-app.mjs";

const rounds = Number(process.argv[2] ?? 100);
const home = new VellixApp().home;  // one set of folders for every round

/** Starts the burst in the page; it keeps going until the program dies. */
function startBurst(app, round) {
  return app.browser.execute((round) => {
    const { invoke } = window.__VELLIX__;
    const db = "sqlite:notes.db";
    const answered = (window.__crashAnswered = []);
    const saved = (window.__crashSaved = []);
    let i = 0;
    const filler = "x".repeat(2000);  // makes each settings save a few kilobytes
    const tick = () => {
      for (let k = 0; k < 20; k++, i++) {
        const content = `crash r${round} n${i}`;
        invoke("plugin:sql|execute", {
          db,
          query: "INSERT INTO notes (content, collection_id) VALUES ($1, 1)",
          values: [content],
        }).then(() => answered.push(content), () => undefined);
        if (k % 5 === 0) {
          const value = { round, i, filler };
          invoke("plugin:store|set", { path: ".settings.dat", key: "crash", value })
            .then(() => invoke("plugin:store|save", { path: ".settings.dat" }))
            .then(() => saved.push(i), () => undefined);
        }
      }
      setTimeout(tick, 0);
    };
    tick();
  }, round);
}

let previousCrash = null;  // the "crash" value the file held after the previous round
let failures = 0;
for (let round = 1; round <= rounds; round++) {
  const app = new VellixApp(home);
  await app.start();
  if (round === 1) {
    await app.invoke("plugin:store|set", { path: ".settings.dat", key: "kept", value: { since: "round 1" } });
    await app.invoke("plugin:store|save", { path: ".settings.dat" });
  }
  await startBurst(app, round);
  await sleep(100 + Math.random() * 600);
  // Whatever the page has seen answered by now was answered before the kill below.
  const answered = await app.browser.execute(() => window.__crashAnswered.slice());
  process.kill(app.programPid(), "SIGKILL");
  await app.close();

  const problems = [];
  const integrity = app.sql("PRAGMA integrity_check");
  if (integrity[0]?.integrity_check !== "ok") problems.push(`integrity_check: ${JSON.stringify(integrity)}`);
  const stored = new Set(
    app.sql(`SELECT content FROM notes WHERE content LIKE 'crash r${round} %'`).map(
      (row) => row.content,
    ),
  );
  const missing = answered.filter((content) => !stored.has(content));
  if (missing.length) problems.push(`${missing.length} answered inserts are missing, e.g. ${missing[0]}`);

  let settings = null;
  try {
    settings = JSON.parse(readFileSync(app.settingsPath(), "utf8"));
  } catch (e) {
    problems.push(`.settings.dat is not valid JSON: ${e.message}`);
  }
  if (settings !== null) {
    if (typeof settings !== "object" || Array.isArray(settings)) problems.push(".settings.dat is not an object");
    else {
      if (settings.kept?.since !== "round 1") problems.push("the value saved in round 1 is gone");
      const crash = settings.crash ?? null;
      const old = JSON.stringify(crash) === JSON.stringify(previousCrash);
      const fresh = crash?.round === round && crash.filler?.length === 2000;
      if (!old && !fresh) problems.push(`"crash" is neither old nor new: ${JSON.stringify(crash).slice(0, 80)}`);
      previousCrash = crash;
    }
  }

  const line = `round ${round}: ${answered.length} answered inserts checked, ${stored.size} stored`;
  if (problems.length) {
    failures += 1;
    console.log(`${line} — FAILED\n  ${problems.join("\n  ")}`);
  } else {
    console.log(`${line} — ok`);
  }
}

if (existsSync(home)) rmSync(home, { recursive: true, force: true });
console.log(failures ? `${failures} of ${rounds} rounds FAILED` : `all ${rounds} rounds passed`);
process.exit(failures ? 1 : 0);
