/*
 * Builds the phone's page as one HTML text whose script draws frames and sends touches.
 * makeRemotePage copies the fixed page and swaps each size-dependent literal for numbers from the
 * given view size. In the page, one frame request is in flight at a time, aborted after 2.5 s, and
 * the next is asked for on the following animation frame. Touches go out one after another on a
 * promise chain; moves leave at most every 33 ms, and while one waits its turn, later moves only
 * change its address.
 */
#include "RemotePage.h"

#include <string_view>

namespace morva::remote
{
namespace
{
// Written for the game's 320 x 480 view; makeRemotePage rewrites the five places that
// depend on the size. Frames arrive at twice the view size, so a fractional fit keeps their
// pixels square.
constexpr std::string_view pageTemplate = R"PAGE(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Bimsy</title>
<meta name="viewport" content="width=device-width,initial-scale=1,maximum-scale=1,user-scalable=no,viewport-fit=cover">
<meta name="mobile-web-app-capable" content="yes">
<meta name="apple-mobile-web-app-capable" content="yes">
<meta name="apple-mobile-web-app-status-bar-style" content="black-translucent">
<meta name="referrer" content="no-referrer">
<style>
html,body{margin:0;padding:0;width:100%;height:100%;background:#000;overflow:hidden;
-webkit-user-select:none;user-select:none;-webkit-touch-callout:none;touch-action:none}
#c{position:absolute;left:50%;top:50%;transform:translate(-50%,-50%);
image-rendering:pixelated;image-rendering:crisp-edges;touch-action:none}
</style>
</head>
<body>
<canvas id="c" width="640" height="960"></canvas>
<script>
(function(){
var c=document.getElementById('c'),g=c.getContext('2d');
function fit(){var s=Math.min(innerWidth/640,innerHeight/960);c.style.width=(640*s)+'px';c.style.height=(960*s)+'px';}
addEventListener('resize',fit);fit();

var fetching=false;
function decode(blob){return new Promise(function(ok,fail){var u=URL.createObjectURL(blob),im=new Image();
im.onload=function(){URL.revokeObjectURL(u);ok(im);};im.onerror=function(){URL.revokeObjectURL(u);fail();};im.src=u;});}
function nextFrame(){
if(fetching)return;fetching=true;
var ctl=new AbortController(),timer=setTimeout(function(){ctl.abort();},2500);
fetch('frame?'+Date.now(),{cache:'no-store',signal:ctl.signal})
.then(function(r){return r.blob();}).then(decode)
.then(function(im){g.imageSmoothingEnabled=false;g.drawImage(im,0,0,640,960);})
.catch(function(){})
.then(function(){clearTimeout(timer);fetching=false;requestAnimationFrame(nextFrame);});}
requestAnimationFrame(nextFrame);

var chain=Promise.resolve(),pendingMove=null;
function get(url,limit){var ctl=limit?new AbortController():null,timer=limit?setTimeout(function(){ctl.abort();},limit):0;
return fetch(url,ctl?{cache:'no-store',signal:ctl.signal}:{cache:'no-store'}).catch(function(){}).then(function(){clearTimeout(timer);});}
function send(e,x,y){
var url='t?e='+e+'&x='+x.toFixed(1)+'&y='+y.toFixed(1);
if(e==='m'){
if(pendingMove){pendingMove.url=url;return;}
var move={url:url};pendingMove=move;
chain=chain.then(function(){if(pendingMove===move)pendingMove=null;return get(move.url,0);});
return;}
pendingMove=null;
chain=chain.then(function(){return get(url,1500);});}

function pos(t){var r=c.getBoundingClientRect();
return {x:(t.clientX-r.left)/r.width*320,y:(t.clientY-r.top)/r.height*480};}
var finger=null,lastMove=0;
function findFinger(list){for(var i=0;i<list.length;i++)if(list[i].identifier===finger)return list[i];return null;}
c.addEventListener('touchstart',function(ev){ev.preventDefault();
if(finger!==null){if(findFinger(ev.touches))return;finger=null;send('u',0,0);}
var t=ev.changedTouches[0];if(!t)return;finger=t.identifier;var p=pos(t);send('d',p.x,p.y);},{passive:false});
c.addEventListener('touchmove',function(ev){ev.preventDefault();if(finger===null)return;
var t=findFinger(ev.changedTouches);if(!t)return;var now=Date.now();if(now-lastMove<33)return;lastMove=now;
var p=pos(t);send('m',p.x,p.y);},{passive:false});
function end(ev){if(finger===null)return;var t=findFinger(ev.changedTouches);if(!t)return;
ev.preventDefault();finger=null;var p=pos(t);send('u',p.x,p.y);}
c.addEventListener('touchend',end,{passive:false});
c.addEventListener('touchcancel',end,{passive:false});
document.addEventListener('visibilitychange',function(){if(document.hidden&&finger!==null){finger=null;send('u',0,0);}});
})();
</script>
</body>
</html>
)PAGE";

// Replaces only the first match; a search text absent from the template leaves the page unchanged
// without any error.
void replaceOnce (std::string& text, std::string_view from, const std::string& to)
{
    const auto at = text.find (from);
    if (at != std::string::npos)
        text.replace (at, from.size(), to);
}
} // namespace

// Only one finger is followed: another finger is ignored while the first is still down, and if the
// first vanished without an end event, an up at (0,0) goes out before the new down, as it does
// when the page is hidden.
std::string makeRemotePage (int viewWidth, int viewHeight)
{
    const auto w = std::to_string (viewWidth), h = std::to_string (viewHeight);
    // Canvas pixels use the doubled size and touch coordinates the plain one: a 160 x 240 view
    // gets a 320 x 480 canvas, while touches are scaled to 0..160 and 0..240.
    const auto w2 = std::to_string (2 * viewWidth), h2 = std::to_string (2 * viewHeight);

    // Each search text is long enough to occur once in the template, since a bare "640" or "960"
    // appears in several places.
    std::string page (pageTemplate);
    replaceOnce (page, "width=\"640\" height=\"960\"", "width=\"" + w2 + "\" height=\"" + h2 + "\"");
    // The fit scale takes the smaller of the two window-to-canvas ratios, so the whole canvas
    // stays visible with its shape kept.
    replaceOnce (page, "innerWidth/640,innerHeight/960", "innerWidth/" + w2 + ",innerHeight/" + h2);
    replaceOnce (page, "(640*s)+'px';c.style.height=(960*s)", "(" + w2 + "*s)+'px';c.style.height=(" + h2 + "*s)");
    replaceOnce (page, "g.drawImage(im,0,0,640,960)", "g.drawImage(im,0,0," + w2 + "," + h2 + ")");
    // Positions go from client pixels to view units: a touch 250 px into a canvas shown 500 px
    // wide gives 250 / 500 × viewWidth, half the view width.
    replaceOnce (page, "r.width*320,y:(t.clientY-r.top)/r.height*480", "r.width*" + w + ",y:(t.clientY-r.top)/r.height*" + h);
    return page;
}
} // namespace morva::remote
