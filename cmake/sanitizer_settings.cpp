// Linked into every program of the check preset.

extern "C" {

// Fontconfig hides pointers in offsets, which the leak check cannot follow.
const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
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
