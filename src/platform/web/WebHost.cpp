/*
 * Does the host's device requests through the browser, by short scripts run in the page; sizing
 * requests have no effect here.
 */
#include "WebHost.h"

#include <emscripten.h>

namespace cl {

void WebHost::Vibrate() {
    EM_ASM({
        if (navigator.vibrate) navigator.vibrate(120);
    });
}

void WebHost::CopyText(const std::string& text) {
    EM_ASM(
        {
            var text = UTF8ToString($0);
            var fallback = function() {
                // The copy command takes the current selection, so the field has to be in the
                // document and selected; it is removed again even if the copy throws.
                var field = document.createElement('textarea');
                field.value = text;
                field.style.position = 'fixed';
                field.style.opacity = '0';
                document.body.appendChild(field);
                field.select();
                try { document.execCommand('copy'); } catch (e) {}
                document.body.removeChild(field);
            };
            if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(fallback);
            else fallback();
        },
        text.c_str());
}

bool WebHost::WindowSize(int& width, int& height) const {
    (void)width;
    (void)height;
    // False tells the caller there is no size; width and height are left untouched.
    return false;
}

void WebHost::SetResolution(int width, int height) {
    (void)width;
    (void)height;
}

} // namespace cl
