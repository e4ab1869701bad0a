"use strict";
// Pages through long standings so every row is seen on a fixed screen.
let doc = null, page = 0;
function perPage() {
  const first = document.querySelector("#rows tr");
  const rowHeight = first ? first.getBoundingClientRect().height : innerHeight * 0.06;
  const free = innerHeight - document.querySelector("header").offsetHeight - document.querySelector("footer").offsetHeight;
  return Math.max(1, Math.floor(free / rowHeight));
}
function draw() {
  if (!doc) return;
  const rows = doc.standings || [];
  const body = document.getElementById("rows");
  body.replaceChildren();
  const current = doc.current ? doc.current.name : null;
  const add = r => {
    const tr = Live.row([r.rank, r.name, r.team, r.total], ["rank", "name", "team", "total"]);
    if (r.name === current) tr.className = "current";
    body.appendChild(tr);
  };
  // One row drawn first tells how tall a row is on this screen.
  if (rows.length) add(rows[0]);
  const size = perPage();
  const pages = Math.max(1, Math.ceil(rows.length / size));
  page %= pages;
  body.replaceChildren();
  rows.slice(page * size, page * size + size).forEach(add);
}
Live.on(d => {
  doc = d;
  Live.text("title", d.event.title || "Waiting for results");
  Live.text("round", d.event.round ? "Round " + d.event.round + (d.event.rounds ? " of " + d.event.rounds : "") : "");
  const c = d.current, n = d.next;
  Live.text("current-label", c ? "Last" : "");
  Live.text("current", c ? c.name + (c.score ? "  " + c.score : "") + (c.rank ? "  (" + c.rank + ")" : "") : "");
  Live.text("next-label", n ? "Next" : "");
  Live.text("next", n ? n.name + (n.team ? "  " + n.team : "") : "");
  page = 0;
  draw();
});
setInterval(() => { page++; draw(); }, 10000);
addEventListener("resize", draw);
