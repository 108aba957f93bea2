#pragma once
// Applies a service pack left in the installation folder ("SP.msp"): hands it to
// the system installer as "patch.msp" and ends the host so the installer can
// update the installation. A "patch.msp" found on the next start is removed.
void ApplyPendingServicePack();
