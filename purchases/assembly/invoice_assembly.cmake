# Invoices assembled from delivery notes, the deletion of unconfirmed
# purchase documents and the closing of orders, and the free number search.
nax_library(nax_purchases_invoice_assembly
  SOURCES invoice_assembly.cpp line_chooser.cpp invoice_number.cpp purchase_deletion.cpp free_document_number.cpp
          assembly_demo_documents.cpp
  DEPS nax_purchases_confirm nax_paydocs nax_common nax_kernel nax_db)

# After the purchase documents and the viewer's.
nax_demo(ORDER 3020 FUNCTION nax::purchases::assembly::invoiceAssemblyDemo LIBRARY nax_purchases_invoice_assembly)

nax_tests(purchases_invoice_assembly_tests
  SOURCES tests/assembly_fixture.cpp tests/invoice_assembly_test.cpp tests/line_chooser_test.cpp
          tests/invoice_number_test.cpp tests/purchase_deletion_test.cpp tests/free_document_number_test.cpp
          tests/demo_assembly_test.cpp
  DEPS nax_purchases_invoice_assembly nax_registry)

# The line chooser, the chooser of another delivery note and the number
# prompt: thin panels over the library's rows and decision.
nax_library(nax_purchases_invoice_assembly_screens
  SOURCES screens/line_chooser_screen.cpp screens/delivery_note_chooser_screen.cpp screens/invoice_number_screen.cpp
  DEPS nax_purchases_invoice_assembly nax_documents_screens nax_screens)

nax_tests(purchases_invoice_assembly_screens_tests
  SOURCES tests/assembly_fixture.cpp tests/assembly_screens_test.cpp
  DEPS nax_purchases_invoice_assembly_screens GUI)

nax_benchmark(purchases_invoice_assembly_bench
  SOURCES benchmarks/invoice_assembly_bench.cpp
  DEPS nax_purchases_invoice_assembly)
