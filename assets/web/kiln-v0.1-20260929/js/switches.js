// The page's URL switches. Unknown switches are accepted and ignored.
(function (root, factory) {
    if (typeof module === "object" && module.exports) module.exports = factory();
    else root.KilnSwitches = factory();
})(typeof self !== "undefined" ? self : this, function () {
    "use strict";

    const MIN_ZOOM = 0.25, MAX_ZOOM = 8;

    // `search` is a location.search text ("?a&b=1"). Returns:
    //   show: "shogi" when the game opens at once, else "menu";
    //   zoom: view pixels per logical pixel, or null (then the view fits the window);
    //   fit: the view follows the window's size; mute: sound starts off;
    //   sound: sound is available at all; auto: the computer plays both sides.
    function parse(search) {
        const params = new URLSearchParams(String(search || "").slice(0, 2048));
        const zoomText = params.get("yolkzoom");
        let zoom = zoomText === null ? NaN : Number(zoomText);
        zoom = Number.isFinite(zoom) && zoom > 0 ? Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, zoom)) : null;
        const fitText = params.get("yolkfit");
        return {
            show: params.get("show") === "shogi" ? "shogi" : "menu",
            zoom,
            fit: fitText !== null && fitText !== "0",
            mute: params.has("yolkmute"),
            sound: params.has("sound"),
            auto: params.has("auto"),
        };
    }

    return { parse };
});
