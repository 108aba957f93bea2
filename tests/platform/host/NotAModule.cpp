// A library without the module entry points, for the loader's refusal.
extern "C" int vxtest_not_a_module() { return 0; }
