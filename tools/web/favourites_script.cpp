/*
 * Hands out the JavaScript for the favourites as one constant string. When a page runs it, the
 * script first builds the list of starred events and then puts a star button on each element that
 * has data-event. That order matters, because the list creates such elements itself and they need
 * their stars too. Both steps read the chosen ids from localStorage, and a click writes them back
 * there.
 */
#include "tools/web/favourites_script.h"

namespace web {

// The result points to a string literal, which lives as long as the program: callers may keep the
// pointer and must not free it.
const char* favouritesScript() {
  return R"js(// Favourites kept in this browser: a star on every event, and the "my programme" page.
(function () {
  "use strict";
  const site = new URL(".", document.currentScript.src).href;
  const key = "quellar-favourites:" + site;
  const words = {
    ru: ["Добавить в мою программу", "Убрать из моей программы"],
    en: ["Add to my programme", "Remove from my programme"],
    de: ["Zu meinem Programm", "Aus meinem Programm nehmen"]
  }[document.documentElement.lang] || ["Add to my programme", "Remove from my programme"];

  function chosen() {
    try {
      const list = JSON.parse(localStorage.getItem(key) || "[]");
      return new Set(Array.isArray(list) ? list.map(String) : []);
    } catch (error) {
      return new Set();
    }
  }
  function keep(set) {
    try {
      localStorage.setItem(key, JSON.stringify(Array.from(set)));
    } catch (error) {
      // Storage refused (private mode, full): the star still shows the choice on this page.
    }
  }
  function paint(button, on) {
    button.setAttribute("aria-pressed", on ? "true" : "false");
    button.setAttribute("aria-label", words[on ? 1 : 0]);
    button.title = words[on ? 1 : 0];
    button.textContent = on ? "\u2605" : "\u2606";
  }
  function addStars() {
    const now = chosen();
    for (const event of document.querySelectorAll("[data-event]")) {
      const id = event.getAttribute("data-event");
      const button = document.createElement("button");
      button.type = "button";
      button.className = "star";
      paint(button, now.has(id));
      button.addEventListener("click", () => {
        const set = chosen();
        if (set.has(id)) set.delete(id);
        else set.add(id);
        keep(set);
        paint(button, set.has(id));
      });
      const row = event.querySelector(".actions") || event;
      row.insertBefore(button, row.firstChild);
    }
  }
  function element(name, className, text) {
    const made = document.createElement(name);
    if (className) made.className = className;
    if (text) made.textContent = text;
    return made;
  }
  function listMyProgramme() {
    const data = document.getElementById("programme-data"), list = document.getElementById("my-programme");
    if (!data || !list) return;
    const programme = JSON.parse(data.textContent), now = chosen();
    const events = programme.events.filter(e => now.has(String(e.id)));
    document.getElementById("my-programme-empty").hidden = events.length > 0;
    if (!events.length) return;
    const items = element("ol", "events");
    for (const e of events) {
      const article = element("article", "event");
      article.setAttribute("data-event", String(e.id));
      article.appendChild(element("p", "when", e.when));
      const heading = element("h3", "summary"), link = element("a", "", e.title);
      link.href = e.page;
      heading.appendChild(link);
      article.appendChild(heading);
      article.appendChild(element("p", "actions"));
      const item = element("li");
      item.appendChild(article);
      items.appendChild(item);
    }
    const calendar = programme.head + events.map(e => e.vevent).join("") + programme.end;
    const download = element("a", "ics", programme.calendarLabel);
    download.id = "my-programme-ics";
    download.download = "my-programme.ics";
    download.href = URL.createObjectURL(new Blob([calendar], {type: "text/calendar"}));
    const line = element("p", "calendar");
    line.appendChild(download);
    list.appendChild(line);
    list.appendChild(items);
  }
  listMyProgramme();
  addStars();
})();
)js";
}

}  // namespace web
