// Linked into every program of the check preset.

extern "C" {

// Fontconfig hides pointers in offsets, which the leak check cannot follow. The X11 video driver keeps a
// D-Bus connection for the life of the process, and D-Bus frees its buffers only at exit. The toolkit under
// the web view registers its types and settings once, in GLib's memory, and keeps them until exit; so does its
// script engine, in its own.
const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libglib-2.0\n"
           "leak:libjavascriptcoregtk\n";
}

const char* __lsan_default_options() {
    return "print_suppressions=0";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

// Once the OpenGL driver is unloaded, whatever its globals still hold would read as leaked.
int dlclose(void*) {
    return 0;
}
}
