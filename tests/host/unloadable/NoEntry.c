/* A library that loads but has no GetPluginFactory: no VST 3 plug-in. */
int jostrel_no_entry_value (void)
{
    return 0;
}
