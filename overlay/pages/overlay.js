// Tavolux live overlay: keeps a page up to date from /ws, falling back to
// polling /live.json while the WebSocket cannot be used. Texts are only ever
// set as text, never as markup.
"use strict";
const Live = (() => {
  const handlers = [];
  let sequence = 0;
  let socket = null;
  let polling = false;

  function deliver(text) {
    let doc;
    try { doc = JSON.parse(text); } catch (e) { return; }
    if (typeof doc.sequence === "number") sequence = doc.sequence;
    for (const h of handlers) h(doc);
  }

  async function poll() {
    if (polling) return;
    polling = true;
    let first = true;
    while (!socket) {
      try {
        const r = await fetch(first ? "/live.json" : "/live.json?since=" + sequence, { cache: "no-store" });
        if (r.ok) deliver(await r.text());
        first = false;
      } catch (e) {
        await new Promise(done => setTimeout(done, 2000));
      }
    }
    polling = false;
  }

  function connect() {
    let ws;
    try {
      ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws");
    } catch (e) {
      poll();
      return;
    }
    ws.onopen = () => { socket = ws; };
    ws.onmessage = e => deliver(e.data);
    ws.onclose = () => {
      socket = null;
      poll();
      setTimeout(connect, 5000);
    };
  }

  // The state as it is now by one request, so the page draws at once, then
  // every newer state over the WebSocket.
  async function start() {
    try {
      const r = await fetch("/live.json", { cache: "no-store" });
      if (r.ok) deliver(await r.text());
    } catch (e) { /* the WebSocket or the polling brings it */ }
    connect();
  }

  function on(handler) {
    handlers.push(handler);
    if (handlers.length === 1) start();
  }

  function text(id, value) {
    const el = document.getElementById(id);
    if (el) el.textContent = value == null ? "" : String(value);
  }

  function row(cells, classes) {
    const tr = document.createElement("tr");
    cells.forEach((c, i) => {
      const td = document.createElement("td");
      td.textContent = c == null ? "" : String(c);
      if (classes && classes[i]) td.className = classes[i];
      tr.appendChild(td);
    });
    return tr;
  }

  return { on, text, row };
})();
