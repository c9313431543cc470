# An open View window whose record another program changes shows the new
# text; when another program removes the record, the title says so and the
# text stays to be read.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/SYNC.QNB" "SYNC.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
select dialog 256 control 1000 item "Shopping list"
click dialog 256 control 1002
wait dialog 440
expect text dialog 440 control 442 "Milk\nBread\nApples\nCoffee beans"
sync "A.QNB" from "SYNC.QNB"
expect text dialog 440 control 442 "Milk\nBread\nApples\nCoffee beans\nTea"
expect text dialog 440 control 449 "29961"
expect title frame 440 "View Record       Module : A.QNB       30k"
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Holiday plan" "Meeting notes" "Shopping list"

run copy "copies/delete_shopping_list_synced.qs"
expect title frame 440 "View Record       Module : A.QNB       30k   (no longer in the data file)"
expect text dialog 440 control 442 "Milk\nBread\nApples\nCoffee beans\nTea"
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Holiday plan" "Meeting notes"
expect messagebox log none
click dialog 440 control 443
wait gone dialog 440
click dialog 256 control 1006
expect exit 0
