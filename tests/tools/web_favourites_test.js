// Favourites in headless Chromium, driven through puppeteer-core: the pages are whole without
// JavaScript; with it, a star on each event keeps the choice in the browser across pages and languages,
// and "my programme" lists the starred events and offers them as one calendar. Exits 77 (skipped)
// when puppeteer-core is not installed (scripts/setup.sh installs it from npm when npm is reachable).
"use strict";
const {execFileSync} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

let puppeteer;
try {
  puppeteer = require("puppeteer-core");
} catch (error) {
  console.log("skip: puppeteer-core is not installed");
  process.exit(77);
}

const [web, demo] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "quellar-favourites-"));
const site = path.join(work, "site");
const url = page => "file://" + path.join(site, page);

function check(condition, what) {
  if (!condition) throw new Error(what);
}

async function main() {
  execFileSync(web, [demo, site], {stdio: "ignore"});
  const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args,
    userDataDir: path.join(work, "profile")
  });
  try {
    // Without JavaScript: every event is there, no stars; my programme says what it needs.
    const plain = await browser.newPage();
    await plain.setJavaScriptEnabled(false);
    await plain.goto(url("en/day-18.html"));
    check(await plain.$$eval("article.event", a => a.length) > 3, "the day lists its events without JavaScript");
    check(await plain.$$eval(".star", s => s.length) === 0, "no stars without JavaScript");
    await plain.goto(url("en/my-programme.html"));
    check((await plain.$eval("main", m => m.innerText)).includes("needs JavaScript"), "my programme says it needs JavaScript");
    await plain.close();

    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", error => errors.push(String(error)));
    await page.goto(url("en/my-programme.html"));
    check(await page.$eval("#my-programme-empty", p => !p.hidden), "an empty programme says so");

    await page.goto(url("en/day-18.html"));
    const ids = await page.$$eval("article.event[data-event]", a => a.map(e => e.dataset.event));
    check(ids.length > 3, "events on the 18th");
    const stars = await page.$$("article.event .star");
    check(stars.length === ids.length, "a star on every event");
    await stars[0].click();
    await stars[2].click();
    await stars[2].click();  // and off again
    await stars[3].click();
    const pressed = () => page.$$eval("article.event .star", s => s.map(b => b.getAttribute("aria-pressed")));
    let state = await pressed();
    check(state[0] === "true" && state[2] === "false" && state[3] === "true", "stars show the choice: " + state);
    await page.reload();
    state = await pressed();
    check(state[0] === "true" && state[1] === "false" && state[3] === "true", "the choice outlives a reload: " + state);

    // Another language's my programme: the same two events, and one calendar of them.
    await page.goto(url("ge/my-programme.html"));
    const listed = await page.$$eval("#my-programme article[data-event]", a => a.map(e => e.dataset.event));
    check(JSON.stringify(listed) === JSON.stringify([ids[0], ids[3]]), "my programme lists the starred events: " + listed);
    check(await page.$eval("#my-programme-empty", p => p.hidden), "no empty note with events");
    const href = await page.$eval("#my-programme article a[href]", a => a.getAttribute("href"));
    check(href === "event-" + ids[0] + ".html", "the list links the event page: " + href);
    const calendar = await page.$eval("#my-programme-ics", async a => (await fetch(a.href)).text());
    check(calendar.startsWith("BEGIN:VCALENDAR\r\n") && calendar.endsWith("END:VCALENDAR\r\n"), "a whole calendar");
    check(calendar.split("BEGIN:VEVENT").length - 1 === 2, "two events in the calendar");
    check(calendar.includes("BEGIN:VTIMEZONE") && calendar.includes("X-WR-CALNAME:"), "its time zone and name");
    check(await page.$eval("#my-programme-ics", a => a.download) === "my-programme.ics", "saved as my-programme.ics");
    await page.screenshot({path: path.join(work, "my-programme.png")});
    check(errors.length === 0, "no script errors: " + errors.join("; "));
    const shots = process.env.QUELLAR_SCREENSHOTS;
    if (shots) {
      fs.mkdirSync(shots, {recursive: true});
      fs.copyFileSync(path.join(work, "my-programme.png"), path.join(shots, "my-programme.png"));
    }
    console.log("ok: " + listed.length + " starred events listed and in the calendar");
  } finally {
    await browser.close();
  }
}

main()
  .then(() => fs.rmSync(work, {recursive: true, force: true}))
  .catch(error => {
    console.log("FAIL: " + error.message);
    fs.rmSync(work, {recursive: true, force: true});
    process.exit(1);
  });
