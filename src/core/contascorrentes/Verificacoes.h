#pragma once
// The journal preparation and the checks the contas-correntes driver and several builders share.
namespace zovran::contascorrentes {

// The court's revenue and expense code tables of the client's state and exercise, loaded from the
// journal-events database on first use.
class CodigosTribunal {
public:
    virtual ~CodigosTribunal() = default;
};

}  // namespace zovran::contascorrentes
