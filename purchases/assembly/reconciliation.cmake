# The reconciliation of invoices and debit notes with the delivery notes
# they cover, the delivery visits of shipments and the purchase line texts:
# the delivery runs and the holidays and cards a visit reads.
nax_schema(${CMAKE_CURRENT_LIST_DIR}/schema/2101_delivery_runs.sql)

nax_library(nax_purchases_reconciliation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/reconciliation_lookups.cpp ${CMAKE_CURRENT_LIST_DIR}/shipment_lines.cpp
          ${CMAKE_CURRENT_LIST_DIR}/delivery_visit.cpp ${CMAKE_CURRENT_LIST_DIR}/delivery_note_closing.cpp
          ${CMAKE_CURRENT_LIST_DIR}/line_texts.cpp ${CMAKE_CURRENT_LIST_DIR}/invoice_credit_note.cpp
          ${CMAKE_CURRENT_LIST_DIR}/reconciliation_demo.cpp
  DEPS nax_purchases_confirm nax_common nax_kernel nax_db)

# After the purchase world and the purchase viewer's rows.
nax_demo(ORDER 3020 FUNCTION nax::purchases::assembly::reconciliationDemo LIBRARY nax_purchases_reconciliation)

# The credit note's printed analysis.
nax_library(nax_purchases_reconciliation_print
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screens/invoice_credit_note_print.cpp
  DEPS nax_purchases_reconciliation nax_print)

nax_tests(purchases_reconciliation_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/reconciliation_lookups_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/delivery_visit_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/invoice_credit_note_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/reconciliation_demo_test.cpp
  DEPS nax_purchases_reconciliation nax_road_fixtures nax_registry)

nax_tests(purchases_reconciliation_print_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/invoice_credit_note_print_test.cpp
  DEPS nax_purchases_reconciliation_print nax_road_fixtures GUI)

nax_benchmark(purchases_reconciliation_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/benchmarks/reconciliation_bench.cpp
  DEPS nax_purchases_reconciliation)
