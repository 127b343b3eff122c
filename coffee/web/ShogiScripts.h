#pragma once

/*  The scripts the coffee break sends into its web page, and the debug console bridge. The
    page's side of the contract: the global Kiln.st with show and phase, YOLK.touch,
    YOLK.showPhoneQr and YOLK.frame, and the page events the web view listens for.
*/

namespace morva::shogi_scripts
{
/** Always installed: a black page behind the app, so no white flash shows while it loads. */
inline constexpr const char* blackBackground =
    "(function(){var r=document.documentElement;if(r){r.style.setProperty('background','#000','important');}"
    "var st=document.createElement('style');st.textContent='html,body{background:#000 !important}';"
    "(document.head||r).appendChild(st);})();";

/** "show/phase" of the app's state, or empty before the app exists and in a document that
    `reload` has begun to leave (a probe can still reach it while the new one loads, and must not
    find the restarted page ready before it is). */
inline constexpr const char* phaseProbe =
    "(function(){if(window.__yolkLeaving)return '';var C=window.Kiln,s=C&&C.st;return s?String(s.show)+'/'+String(s.phase):'';})()";

/** Makes the page believe it was hidden: it pauses and falls silent. */
inline constexpr const char* pageHide =
    "try{window.dispatchEvent(new Event('pagehide'));Object.defineProperty(document,'visibilityState',"
    "{configurable:true,get:function(){return 'hidden';}});document.dispatchEvent(new Event('visibilitychange'));}catch(e){}";

inline constexpr const char* reload = "try{window.__yolkLeaving=1;location.reload();}catch(e){}";

inline constexpr const char* debugRestart = "window.__JUCE__.backend.emitEvent('yolkRestart',{})";
inline constexpr const char* debugClose = "window.__JUCE__&&window.__JUCE__.backend.emitEvent('coffeeClose',{})";
inline constexpr const char* debugStart =
    "['keydown','keyup'].forEach(function(t){var e=new KeyboardEvent(t,{key:'Enter',code:'Enter',keyCode:13,which:13,"
    "bubbles:true});window.dispatchEvent(e);document.dispatchEvent(e);});";

/** Debug only: the page's console errors and warnings, uncaught errors, rejections, workers,
    its start-up moments and a tick every two seconds, all sent as "yolkLog" {lv, msg}. */
inline constexpr const char* consoleBridge = R"JS((function(){
var t0=Date.now(),origin=(window.performance&&performance.timeOrigin)?performance.timeOrigin:t0,raf=0;
function send(lv,msg){try{var b=window.__JUCE__&&window.__JUCE__.backend;if(b)b.emitEvent('yolkLog',{lv:lv,msg:String(msg)});}catch(e){}}
function text(args){return Array.prototype.map.call(args,function(x){
if(x instanceof Error)return x.stack||String(x);
if(x!==null&&typeof x==='object'){try{return JSON.stringify(x);}catch(e){return String(x);}}
return String(x);}).join(' ');}
function since(){return Math.round(Date.now()-origin);}
['error','warn'].forEach(function(k){var own=console[k];console[k]=function(){send(k,text(arguments));if(own)return own.apply(console,arguments);};});
window.addEventListener('error',function(e){send('onerror',(e.message||'')+' @'+(e.filename||'')+':'+(e.lineno||0)+(e.error&&e.error.stack?' '+e.error.stack:''));});
window.addEventListener('unhandledrejection',function(e){var r=e.reason;send('reject',r&&r.stack?r.stack:String(r));});
var W=window.Worker;
if(W){window.Worker=function(url,options){send('worker','new '+url);var w;
try{w=new W(url,options);}catch(err){send('workerfail',url+' '+err);throw err;}
w.addEventListener('error',function(e){send('workererr',url+' '+(e.message||'')+' @'+(e.filename||'')+':'+(e.lineno||0));});return w;};
window.Worker.prototype=W.prototype;}
send('boot',since()+' '+location.href+' dpr='+(window.devicePixelRatio||1)+' '+innerWidth+'x'+innerHeight);
document.addEventListener('DOMContentLoaded',function(){send('dom',since()+'ms');});
window.addEventListener('load',function(){send('load',since()+'ms');requestAnimationFrame(function(){send('frame1',since()+'ms');});});
(function count(){raf++;requestAnimationFrame(count);})();
setInterval(function(){var C=window.Kiln,s=C&&C.st,snd='-';
try{if(window.edition&&window.edition.sound)snd=JSON.stringify(window.edition.sound());}catch(e){snd='err';}
send('tick',(Date.now()-t0)+' '+(C?'KN ':'noKN ')+(s?String(s.show)+'/'+String(s.phase):'-')+' raf='+raf+' vis='+document.visibilityState+' snd='+snd);},2000);
})();)JS";
} // namespace morva::shogi_scripts
