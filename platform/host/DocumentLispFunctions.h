#pragma once
// The interpreter functions that reach the document: getvar, setvar, command.
namespace host {

class CHostDocument;
void defineDocumentLispFunctions(CHostDocument& document);

}  // namespace host
