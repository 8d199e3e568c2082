#!/usr/bin/env node
// Crash safety: over many rounds, starts Vellix on the same folders and kills it with SIGKILL
// part-way through writing. After each kill notes.db must pass PRAGMA integrity_check. Two kinds
// of round:
//
// - bursts: the page fires note inserts and settings saves without waiting; every insert the page
//   saw answered before the kill is stored, and .settings.dat is one valid JSON object holding
//   either the previous round's values or ones saved in this round.
// - typing: in an outline in Free-Edit, a user adds to the last note, starts a new note below with
//   Enter and types into it; more than two seconds later the program is killed. Both texts are
//   stored, the new note exactly once and in its place.
//
//   VELLIX_BINARY=build/vellix node tests/crash/crash-safety.mjs [rounds=100] [bursts|typing]
import { readFileSync, rmSync, existsSync } from "node:fs";
import { setTimeout as sleep } from "node:timers/promises";
import { VellixApp } from "../e2e/harness/vellix-app.mjs";
import { openCollection, typeAtEnd, typeText, view } from "../e2e/suites/collection-helpers.mjs";

const rounds = Number(process.argv[2] ?? 100);
const kind = process.argv[3] ?? "bursts";
if (!["bursts", "typing"].includes(kind)) {
  console.error(`unknown kind of round "${kind}": bursts or typing`);
  process.exit(2);
}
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

/** A round of bursts: gives what it checked and the problems it found. */
async function burstRound(round) {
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

  const problems = integrityProblems(app);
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

  return { line: `${answered.length} answered inserts checked, ${stored.size} stored`, problems };
}

// A typing round's outline: positional 1 of collection 1, shown in Free-Edit.
const TYPING_VIEW = view({ editModeId: 2, viewCategoryId: 3, viewModeId: 1 });
const TYPED_PAUSE_MS = 2000;

/** A round of typing: gives what it checked and the problems it found. */
async function typingRound(round) {
  const app = new VellixApp(home);
  if (round === 1) app.writeSettings({ "collection-views-1": TYPING_VIEW });
  await app.start();
  if (round === 1) {
    app.sql(`INSERT INTO positionals (id, name, collection_id) VALUES (1, 'Typed', 1);
             INSERT INTO notes (id, content, collection_id) VALUES (1, 'start', 1);
             INSERT INTO positioned_notes VALUES (1, 1, 0, 0);`);
  }
  await app.browser.waitUntil(() => app.browser.execute(() => !!window.__vellixTestHooks), { timeout: 20000 });
  const [{ shown }] = app.sql("SELECT COUNT(*) AS shown FROM positioned_notes WHERE positional_id = 1");
  await openCollection(app, undefined, shown);

  const [last] = app.sql("SELECT content FROM notes JOIN positioned_notes ON note_id = id ORDER BY position DESC LIMIT 1");
  const edited = `${last.content} e${round}`;
  const added = `n${round}`;
  await typeAtEnd(app, shown - 1, ` e${round}`);
  await app.browser.keys(["Enter"]);
  await typeText(app, added);
  const typedAt = Date.now();
  await sleep(TYPED_PAUSE_MS + Math.random() * 1000);
  const pause = Date.now() - typedAt;
  process.kill(app.programPid(), "SIGKILL");
  await app.close();

  const problems = integrityProblems(app);
  const editedRows = app.sql(`SELECT id FROM notes WHERE content = '${edited}'`);
  if (editedRows.length !== 1) problems.push(`the edit "${edited}" is stored ${editedRows.length} times`);
  const addedRows = app.sql(
    `SELECT position FROM notes LEFT JOIN positioned_notes ON note_id = id WHERE content = '${added}'`,
  );
  if (addedRows.length !== 1) problems.push(`the new note "${added}" is stored ${addedRows.length} times`);
  else if (addedRows[0].position !== shown) {
    problems.push(`the new note "${added}" is placed at ${addedRows[0].position}, not ${shown}`);
  }
  return { line: `typed ${pause} ms before the kill, ${shown + 1} notes`, problems };
}

function integrityProblems(app) {
  const integrity = app.sql("PRAGMA integrity_check");
  return integrity[0]?.integrity_check === "ok" ? [] : [`integrity_check: ${JSON.stringify(integrity)}`];
}

let failures = 0;
for (let round = 1; round <= rounds; round++) {
  const { line, problems } = kind === "typing" ? await typingRound(round) : await burstRound(round);
  if (problems.length) {
    failures += 1;
    console.log(`round ${round}: ${line} — FAILED\n  ${problems.join("\n  ")}`);
  } else {
    console.log(`round ${round}: ${line} — ok`);
  }
}

if (existsSync(home)) rmSync(home, { recursive: true, force: true });
console.log(failures ? `${failures} of ${rounds} ${kind} rounds FAILED` : `all ${rounds} ${kind} rounds passed`);
process.exit(failures ? 1 : 0);
