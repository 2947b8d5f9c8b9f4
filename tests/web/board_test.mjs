// The roster board (rotaplan --format html) in headless Chromium: the
// numbers in the page equal the json records of the same weeks, the page
// logs no error and asks for nothing over the network, labels arrive as
// text, and printed to PDF each week takes one page on A4 and on Letter.
// Keeps a screenshot of a rotation page in the build tree.
//
// Environment: ROTAPLAN (the program), CHROMIUM (the browser; else
// chromium on PATH), ARTEFACTS (a folder for the screenshot).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const rotaplan = process.env.ROTAPLAN;
const artefacts = process.env.ARTEFACTS ?? os.tmpdir();
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaplan-web-'));

function browserPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH (scripts/deps.sh test installs it)');
}

const hostileLabel = `<b>Bold</b> & "quoted" 'single' <script>x</script>`;
const weeks = [
  'North depot: 6,6,6,6,6,6,6',
  `${hostileLabel}: 9 4 11 5 12 11 11`,
  '3 3 3 3 3 0 0',
  'Empty: 0 0 0 0 0 0 0',
  'East: 20 18 22 19 25 12 9',
].join('\n') + '\n';
const weeksFile = path.join(work, 'weeks.txt');
fs.writeFileSync(weeksFile, weeks);
const weekCount = weeks.trim().split('\n').length;

// A week over the 4-day limit but within the 5-day one: refused on one side.
const compareFile = path.join(work, 'compare.txt');
fs.writeFileSync(compareFile, 'Small: 6 6 6 6 6 6 6\nBig: 4000 4000 4000 4000 4000 4000 4000\n');

function run(...args) {
  return execFileSync(rotaplan, args, { encoding: 'utf8', maxBuffer: 1 << 28 });
}
function jsonLines(...args) {
  return run(...args).trim().split('\n').map((line) => JSON.parse(line));
}
function page(name, ...args) {
  const file = path.join(work, name);
  fs.writeFileSync(file, run(...args));
  return file;
}

let browser;
before(async () => {
  browser = await chromium.launch({
    executablePath: browserPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
});
after(async () => {
  await browser?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// Opens the page, failing on any console error, page error or request
// other than the page itself.
async function open(file) {
  const context = await browser.newContext();
  const tab = await context.newPage();
  const url = pathToFileURL(file).href;
  const problems = [];
  tab.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') problems.push(`console: ${m.text()}`); });
  tab.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  tab.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  await tab.route('**/*', (route) => {
    if (route.request().url() === url) return route.continue();
    problems.push(`request: ${route.request().url()}`);
    return route.abort();
  });
  await tab.goto(url, { waitUntil: 'load' });
  return { tab, context, problems };
}

// Every week's (or side's) numbers by field: {field: [{day, pattern, text}]}.
async function weeksOf(tab) {
  return tab.evaluate(() => {
    const fieldsIn = (root, skip) => {
      const fields = {};
      for (const el of root.querySelectorAll('[data-field]')) {
        if (skip && el.closest(skip) !== null && el.closest(skip) !== root) continue;
        (fields[el.dataset.field] ??= []).push({
          day: el.dataset.day ? Number(el.dataset.day) : null,
          pattern: el.dataset.pattern ?? null,
          text: el.textContent,
        });
      }
      return fields;
    };
    const gridOf = (root) => [...root.querySelectorAll('table.grid tbody tr')].map((tr) => ({
      letters: [...tr.querySelectorAll('td.day')].map((td) => td.textContent).join(''),
      cross: [...tr.querySelectorAll('td.day')].map((td) => td.classList.contains('cross')),
      weekend: tr.classList.contains('weekend'),
      wrap: tr.classList.contains('wrap'),
    }));
    return [...document.querySelectorAll('section.week')].map((section) => ({
      source: section.querySelector('[data-field=source]').textContent,
      label: section.querySelector('[data-field=label]').textContent,
      headingElements: section.querySelectorAll('h2 *:not(span)').length,
      fields: fieldsIn(section, '.side'),
      grid: gridOf(section),
      sides: Object.fromEntries([...section.querySelectorAll('.side')].map((side) =>
        [side.dataset.side, { fields: fieldsIn(side), grid: gridOf(side) }])),
    }));
  });
}

const numbers = (fields, name) => (fields[name] ?? []).map((f) => Number(f.text));

// Every element of a field shows the record's value.
function expectField(fields, name, value, where) {
  const shown = numbers(fields, name);
  assert.ok(shown.length > 0, `${where}: no ${name}`);
  for (const v of shown) assert.equal(v, value, `${where}: ${name}`);
}
function expectDays(fields, name, values, where) {
  const shown = fields[name] ?? [];
  assert.ok(shown.length >= 7, `${where}: ${name} has ${shown.length} cells`);
  for (const f of shown) assert.equal(Number(f.text), values[f.day - 1], `${where}: ${name} day ${f.day}`);
}
function expectPatterns(fields, name, patterns, where) {
  const shown = {};
  for (const f of fields[name] ?? []) shown[f.pattern] = Number(f.text);
  for (const [p, runs] of Object.entries(patterns)) assert.equal(shown[p], runs, `${where}: ${name} ${p}`);
  for (const [p, runs] of Object.entries(shown)) assert.equal(runs, patterns[p] ?? 0, `${where}: ${name} ${p}`);
}

// The figures of one variant's board against its json record.
function expectRecord(fields, record, where) {
  for (const name of ['weeklyRuns', 'runCount', 'totalExtras', 'splitCount1', 'splitPercent1',
    'splitCount2', 'splitPercent2', 'weekendsOff']) {
    expectField(fields, name, record[name], where);
  }
  expectDays(fields, 'days', record.days, where);
  expectDays(fields, 'extrasByDay', record.extrasByDay, where);
  const worked = record.days.map((need, d) => need - record.extrasByDay[d]);
  expectDays(fields, 'worked', worked, where);
  expectDays(fields, 'off', worked.map((w) => record.runCount - w), where);
  expectPatterns(fields, 'patterns', record.patterns, where);
  if (record.best) {
    expectField(fields, 'best.splitRuns', record.best.splitRuns, where);
    expectField(fields, 'best.splitCount2', record.best.splitCount2, where);
    expectField(fields, 'best.weekendsOff', record.best.weekendsOff, where);
    expectPatterns(fields, 'best.patterns', record.best.patterns, where);
  }
  if (record.explain) {
    expectField(fields, 'explain.avoidable', record.explain.avoidable, where);
    expectField(fields, 'explain.unavoidable', record.explain.unavoidable, where);
  }
  if (record.weekendRule) {
    const rule = record.weekendRule;
    expectField(fields, 'weekendRule.needed', rule.needed, where);
    expectField(fields, 'weekendRule.exchangeMeets', rule.exchangeMeets ? 1 : 0, where);
    if ('most' in rule) {
      expectField(fields, 'weekendRule.most', rule.most, where);
      expectField(fields, 'weekendRule.reached', rule.reached ? 1 : 0, where);
    }
  }
  if (record.cover?.exists) {
    const cover = record.cover;
    expectField(fields, 'cover.runCount', cover.runCount, where);
    expectDays(fields, 'cover.spareByDay', cover.spareByDay, where);
    expectField(fields, 'cover.assignment.splitRuns', cover.assignment.splitRuns, where);
    expectField(fields, 'cover.assignment.splitCount2', cover.assignment.splitCount2, where);
    expectField(fields, 'cover.assignment.weekendsOff', cover.assignment.weekendsOff, where);
  }
}

function expectLines(grid, lines, where) {
  assert.deepEqual(grid.map((row) => row.letters), lines.map((l) => l.replaceAll('W', 'W')), `${where}: lines`);
  grid.forEach((row, i) => assert.equal(row.weekend, lines[i].endsWith('OO'), `${where}: weekend mark of line ${i + 1}`));
}

const ruleRuns = [[], ['--weekends-off', '1/3', '--cover']];
for (const variant of ['--four', '--five']) for (const rules of ruleRuns) {
  test(`the board's numbers are the json record's (${variant} --explain ${rules.join(' ')})`, async () => {
    const file = page(`board${variant}${rules.length}.html`, variant, '--explain', ...rules,
      '--format', 'html', weeksFile);
    const records = jsonLines(variant, '--explain', ...rules, '--format', 'json', weeksFile);
    const lines = jsonLines(variant, '--best', ...rules, '--format', 'lines-json', weeksFile);
    const { tab, context, problems } = await open(file);
    const shown = await weeksOf(tab);
    assert.equal(shown.length, records.length);
    shown.forEach((week, i) => {
      const where = records[i].source;
      assert.equal(week.source, records[i].source);
      assert.equal(week.label, records[i].label, `${where}: label`);
      assert.equal(week.headingElements, 0, `${where}: the label made markup`);
      expectRecord(week.fields, records[i], where);
      expectLines(week.grid, lines[i].lines, where);
    });
    assert.deepEqual(problems, []);
    await context.close();
  });
}

// The longest stretch and the stretches across each week's end, worked out
// from the lines alone.
function stretchesOf(lines) {
  const head = (l) => l.indexOf('O');
  const tail = (l) => 6 - l.lastIndexOf('O');
  const inside = (l) => Math.max(...l.split('O').map((s) => s.length));
  const across = lines.map((l, i) => {
    const next = lines[(i + 1) % lines.length];
    return tail(l) > 0 && head(next) > 0 ? tail(l) + head(next) : 0;
  });
  const longest = Math.max(0, ...lines.map(inside), ...across);
  return { head, tail, across, longest };
}

test('the rotation board shows the cycle, its wrap and the stretches across week ends', async () => {
  const args = ['--five', '--best', '--rotation', '--max-work-days', '5'];
  const file = page('rotation.html', ...args, '--format', 'html', weeksFile);
  const records = jsonLines(...args, '--format', 'json', weeksFile);
  const { tab, context, problems } = await open(file);
  const shown = await weeksOf(tab);
  assert.equal(shown.length, records.length);
  let crossings = 0;
  shown.forEach((week, i) => {
    const r = records[i].rotation;
    const where = records[i].source;
    expectField(week.fields, 'runCount', records[i].runCount, where);
    expectDays(week.fields, 'days', records[i].days, where);
    for (const name of ['longestStretch', 'maxWorkDays', 'smallestMaxWorkDays', 'largestWeekendGap']) {
      expectField(week.fields, `rotation.${name}`, r[name], where);
    }
    expectField(week.fields, 'rotation.weekendLineCount', r.weekendLines.length, where);
    assert.equal((week.fields['rotation.infeasible'] ?? []).length, r.feasible ? 0 : 1, `${where}: feasible`);
    if (r.lines.length === 0) {
      assert.equal(week.grid.length, 0);
      return;
    }
    const cycle = week.grid.filter((row) => !row.wrap);
    const wrap = week.grid.filter((row) => row.wrap);
    assert.deepEqual(cycle.map((row) => row.letters), r.lines, `${where}: cycle`);
    assert.equal(wrap.length, 1, `${where}: one wrap row`);
    assert.equal(wrap[0].letters, r.lines[0], `${where}: the wrap repeats line 1`);
    assert.equal(week.grid.at(-1).wrap, true, `${where}: the wrap comes last`);
    assert.deepEqual(cycle.flatMap((row, k) => (row.weekend ? [k + 1] : [])), r.weekendLines, `${where}: weekend lines`);

    const s = stretchesOf(r.lines);
    assert.equal(r.longestStretch, s.longest, `${where}: the record's longest stretch`);
    const crossingCells = week.fields.crossing ?? [];
    assert.deepEqual(crossingCells.map((c) => parseInt(c.text, 10)), s.across.filter((a) => a > 0), `${where}: stretches across`);
    crossings += crossingCells.length;
    // The marked cells: the tail of a line whose stretch runs on, the head
    // of the line it runs into (the wrap row too).
    const rows = [...r.lines, r.lines[0]];
    rows.forEach((line, k) => {
      const into = k < r.lines.length && s.across[k] > 0;
      const from = k > 0 ? s.across[k - 1] > 0 : s.across[r.lines.length - 1] > 0;
      const expected = [...line].map((c, d) => c === 'W' && ((into && d > 6 - s.tail(line)) || (from && d < s.head(line))));
      assert.deepEqual(week.grid[k].cross, expected, `${where}: marks of row ${k + 1}`);
    });
  });
  assert.ok(crossings > 0, 'no week had a stretch across a week end');
  assert.deepEqual(problems, []);
  fs.mkdirSync(artefacts, { recursive: true });
  await tab.setViewportSize({ width: 1600, height: 1200 });
  await tab.screenshot({ path: path.join(artefacts, 'rotation-board.png'), fullPage: false });
  await context.close();
});

test('both sides of --compare, a refused side with its reason', async () => {
  const file = page('compare.html', '--compare', '--best', '--format', 'html', compareFile);
  const records = jsonLines('--compare', '--best', '--format', 'json', compareFile);
  const { tab, context, problems } = await open(file);
  const shown = await weeksOf(tab);
  assert.equal(shown.length, records.length);
  shown.forEach((week, i) => {
    const where = records[i].source;
    expectDays(week.fields, 'days', records[i].days, where);
    for (const side of ['four', 'five']) {
      const record = records[i][side];
      const fields = week.sides[side].fields;
      if (record.error) {
        assert.equal(fields.error[0].text, record.error, `${where}: ${side} refused`);
        assert.equal(week.sides[side].grid.length, 0);
      } else {
        expectRecord(fields, { ...record, days: records[i].days }, `${where} ${side}`);
      }
    }
  });
  assert.ok(records.some((r) => r.four.error), 'no week was refused on one side');
  assert.deepEqual(problems, []);
  await context.close();
});

// The pages of a PDF and the size of the first, in points.
function pdfPages(pdf) {
  const text = pdf.toString('latin1');
  const pages = text.match(/\/Type\s*\/Page(?![a-zA-Z])/g) ?? [];
  const box = text.match(/\/MediaBox\s*\[\s*([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s*\]/);
  return { count: pages.length, width: Number(box[3]) - Number(box[1]), height: Number(box[4]) - Number(box[2]) };
}

for (const [format, width, height] of [['A4', 842, 595], ['Letter', 792, 612]]) {
  test(`printed on ${format}, the page turns to landscape and each week takes one page`, async () => {
    for (const [name, args] of [['print-plain', ['--four', '--best']], ['print-rotation', ['--five', '--rotation']],
      ['print-compare', ['--compare', '--explain']]]) {
      const file = page(`${name}.html`, ...args, '--format', 'html', weeksFile);
      const { tab, context, problems } = await open(file);
      await tab.emulateMedia({ media: 'print' });
      const sections = await tab.locator('section.week').count();
      // The page's own style turns the sheet: no landscape option is given.
      const pdf = pdfPages(await tab.pdf({ format, preferCSSPageSize: true, printBackground: true }));
      assert.equal(sections, weekCount);
      assert.equal(pdf.count, weekCount, `${name} on ${format}: ${pdf.count} pages`);
      assert.ok(Math.abs(pdf.width - width) < 2 && Math.abs(pdf.height - height) < 2, `${name}: ${pdf.width}x${pdf.height}`);
      assert.deepEqual(problems, []);
      await context.close();
    }
  });
}

test('the page is plain HTML: no script, nothing to fetch', () => {
  const html = run('--five', '--rotation', '--format', 'html', weeksFile);
  assert.doesNotMatch(html, /<script/i);
  assert.doesNotMatch(html, /\b(src|href)\s*=/i);
  assert.doesNotMatch(html, /url\((?!#)/i);
  assert.match(html, /^<!DOCTYPE html>\n/);
  assert.match(html, /<\/html>\n$/);
});
