/*
 * Hands out the look of the whole site as one constant text, which the site writer stores as
 * style.css at the root of the site, above the language folders. The rules work through class
 * names and attributes that the page builders write, such as event, marker, plate and
 * aria-current, so a name changed here has to change there as well. Colours used in several places
 * are custom properties on the root element. Nothing is computed, so all pages and languages share
 * the same text.
 */
#include "tools/web/site_style.h"

namespace web {

// The pointer is to a string literal: it stays valid for the whole run and the caller must not
// free it. The address pictures/102.png inside is resolved against the stylesheet's own place, not
// the page's, so it needs no "../" although the pages lie one folder deeper. The writer adds the
// class framed to a plate when the festival has the plate's picture; otherwise the plain plate
// rule gives a dark box with a double border, and the text stays readable either way.
const char* siteStylesheet() {
  // The raw literal ends at the closing parenthesis followed by css and a quote, so quotes and
  // parentheses in the rules need no escapes. Some rules depend on each other. The column is 60rem
  // with 1rem of padding on both sides, which leaves the 58rem that kMapSizes in the site writer
  // repeats. The masthead's negative side margins cancel that padding, so the narrow layout
  // changes both to 0.6rem. Markers are shifted back by half their size, which puts their centre
  // on the given point. The media block stands last because its selectors are no stronger than the
  // ones they override.
  return R"css(/* Quellar: the festival's pages. Written by quellar-web. */
:root {
  --parchment: #f4e8cc;
  --parchment-dark: #e6d3a8;
  --ink: #3b2b1a;
  --sepia: #6e5a41;
  --band: #a19177;
  --burgundy: #983742;
  --burgundy-dark: #6c1f2a;
  color-scheme: light;
}
* { box-sizing: border-box; }
html { background: var(--parchment-dark); }
body {
  margin: 0 auto;
  max-width: 60rem;
  min-height: 100vh;
  padding: 0 1rem 2rem;
  background: radial-gradient(ellipse at top, #fbf3de 0%, var(--parchment) 55%, #ecdcb6 100%);
  box-shadow: 0 0 2rem rgba(59, 43, 26, 0.35);
  color: var(--ink);
  font: 1.05rem/1.55 Georgia, "DejaVu Serif", "Liberation Serif", "Times New Roman", serif;
  overflow-wrap: anywhere;
}
a { color: var(--burgundy); }
a:hover, a:focus { color: var(--burgundy-dark); }
a:focus-visible { outline: 3px solid var(--burgundy); outline-offset: 2px; }
h2, h3 { color: var(--burgundy-dark); font-weight: normal; letter-spacing: 0.02em; line-height: 1.25; }
h2 { font-size: 1.8rem; margin: 1rem 0 0.75rem; }
h3 { font-size: 1.25rem; margin: 0.5rem 0; }
img { max-width: 100%; height: auto; }

.masthead {
  display: flex; flex-wrap: wrap; align-items: center; gap: 0.5rem 1rem;
  margin: 0 -1rem; padding: 0.6rem 1rem;
  background: var(--burgundy-dark); color: var(--parchment);
  border-bottom: 4px double var(--band);
}
.masthead a { color: var(--parchment); text-decoration: none; }
.masthead a:hover, .masthead a:focus { text-decoration: underline; }
.brand {
  font-size: 1.5rem; font-weight: normal; font-variant: small-caps; letter-spacing: 0.08em;
  margin: 0 auto 0 0; line-height: 1.25;
}
nav ul { list-style: none; margin: 0; padding: 0; display: flex; flex-wrap: wrap; gap: 0.25rem 0.9rem; }
.languages { font-size: 0.9rem; }
.languages a[aria-current], .sections a[aria-current] { border-bottom: 2px solid var(--band); }
.sections { flex-basis: 100%; }

.tabs ul { gap: 0.4rem; margin: 0.75rem 0; }
.tabs a {
  display: inline-block; padding: 0.35rem 0.8rem; border: 1px solid var(--band); border-radius: 0.3rem;
  background: var(--parchment-dark); text-decoration: none; color: var(--ink);
}
.tabs a[aria-current] { background: var(--burgundy); border-color: var(--burgundy-dark); color: var(--parchment); }

.hero { display: block; margin: 0.5rem auto; border-radius: 0.3rem; }
.calendar { font-size: 0.95rem; display: flex; flex-wrap: wrap; gap: 0.3rem 1.2rem; }

.events { list-style: none; margin: 0; padding: 0; display: grid; gap: 0.9rem; }
.event {
  background: rgba(255, 250, 235, 0.7); border: 1px solid var(--band); border-radius: 0.3rem; overflow: hidden;
}
.event .when { margin: 0; padding: 0.3rem 0.7rem; background: var(--band); color: #1e150b; font-weight: bold; }
.event .when a { color: #1e150b; }
.event .summary { margin: 0.5rem 0.7rem 0.25rem; font-size: 1.1rem; }
.event .summary a { color: var(--ink); text-decoration: none; }
.event .summary a:hover { text-decoration: underline; }
.event .full { margin: 0 0.7rem; color: var(--sepia); }
.actions, .where { display: flex; flex-wrap: wrap; gap: 0.3rem 1.2rem; justify-content: flex-end; margin: 0.3rem 0.7rem 0.6rem; }
.where { justify-content: flex-start; margin: 0.5rem 0; }
.empty { font-style: italic; color: var(--sepia); }
.star {
  margin-right: auto; padding: 0 0.3rem; border: none; background: none; cursor: pointer;
  font: inherit; font-size: 1.4rem; line-height: 1; color: var(--burgundy);
}
.star[aria-pressed="true"] { color: #b8860b; }
.star:focus-visible { outline: 3px solid var(--burgundy); outline-offset: 2px; }

.event-page .date { font-weight: bold; color: var(--sepia); margin-bottom: 0; }
.event-page .full { margin: 1rem 0; }
.event-page .actions { justify-content: flex-start; margin: 1rem 0; }

.map { position: relative; margin: 0.5rem 0 1rem; border: 3px double var(--band); line-height: 0; }
.map img { display: block; width: 100%; }
.marker {
  position: absolute; width: 2.6rem; height: 2.6rem; transform: translate(-50%, -50%); border-radius: 50%;
}
.marker.dot::after {
  content: ""; position: absolute; inset: 0.8rem; border-radius: 50%;
  background: var(--burgundy); border: 2px solid var(--parchment);
}
.marker span {
  position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); white-space: nowrap;
}
.marker:hover, .marker:focus, .marker:target { box-shadow: 0 0 0 3px var(--burgundy), 0 0 0 6px rgba(244, 232, 204, 0.8); }
.places { columns: 2 14rem; padding-left: 1.2rem; }

.history { max-width: 42rem; }

.card { text-align: center; }
.plate {
  max-width: 30rem; min-height: 22rem; margin: 1rem auto; padding: 3.5rem 2.5rem 4.5rem;
  background: #2f1e18; border: 3px double #d9a95c; border-radius: 0.2rem;
  color: #f5cd91; font-weight: bold; font-size: 1.1rem;
}
.plate.framed { background: #2f1e18 url("pictures/102.png") center / 100% 100% no-repeat; border: none; }
.plate a { color: inherit; text-decoration-thickness: 1px; text-underline-offset: 0.2em; }

.big { list-style: none; padding: 0; margin: 1.2rem 0; display: grid; gap: 0.8rem; grid-template-columns: repeat(auto-fit, minmax(12rem, 1fr)); }
.big a {
  display: block; padding: 1rem; text-align: center; font-size: 1.25rem; text-decoration: none;
  background: linear-gradient(var(--burgundy), var(--burgundy-dark)); color: var(--parchment);
  border: 2px solid var(--band); border-radius: 0.4rem; box-shadow: 0 2px 4px rgba(59, 43, 26, 0.4);
}
.big a:hover, .big a:focus { color: #fff; }
.home .calendar, .choose { text-align: center; justify-content: center; }

@media (max-width: 30rem) {
  body { font-size: 1rem; padding: 0 0.6rem 1.5rem; }
  .masthead { margin: 0 -0.6rem; padding: 0.5rem 0.6rem; }
  h2 { font-size: 1.5rem; }
  .marker { width: 2rem; height: 2rem; }
  .plate { padding: 2.5rem 1.5rem 3.5rem; }
}
)css";
}

}  // namespace web
