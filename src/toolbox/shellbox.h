// The coordination section of the g(r) tool box: the first peak of G(r), the
// shells with their limits, pair, X-ray weight and value, the form factors of
// the weights and the source of the raw points' standard deviations.
#pragma once

// Builds the section into the g(r) tool box (once, at start-up).
void build_shell_section();
// Shows the active project's shells and settings, with their values on its
// G(r) as it stands.
void show_shells();
// After a g(r) run: the standard deviations propagated along the chain into
// the project and its curves, and N(r) stored. Returns 1.
int coordination_after_run();
