/* What the loader would find in the library that is not installed. */
int jostrel_absent_value (void)
{
    return 1;
}
