/* A VST 3 entry point in a library that needs libjostrel-absent.so.1, which the system does not
   have: the loader refuses it before anything here runs. */
int jostrel_absent_value (void);

void* GetPluginFactory (void)
{
    (void) jostrel_absent_value();
    return 0;
}
